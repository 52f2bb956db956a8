#pragma once
// How the item list gets a mode's game view ready for the tapped item before it shows the view. Each game
// view registers its own step when it is composed:
//   Gun, Bomb     the view's GameViewController gets Init with a new SoundConfig {id = ItemIndex,
//                 type = GUN or BOMB} (GameViewController::RegisterOpeningSteps, when the root composes
//                 the services)
//   StunGun       the view's TaserGameView gets Init(ItemIndex)
//   HairClipper   the view's HairClipperGameController gets InitData(ItemIndex)
// A mode without a step is not opened: a game view shown without its item would be an empty screen.

#include <functional>

#include "app/core/ModeType.h"
#include "app/home/SelectItemCellData.h"
#include "engine/ui/View.h"

namespace quelmar {

class GameViewInitializers {
 public:
  using Initializer = std::function<void(engine::View& gameView, const SelectItemCellData& item)>;

  GameViewInitializers() = delete;

  // Replaces an earlier step of the same mode; an empty step removes it.
  static void Register(ModeType mode, Initializer initializer);
  // The mode's step, or null.
  static const Initializer* Find(ModeType mode);

  // For tests only: no steps.
  static void ResetForTests();
};

}  // namespace quelmar

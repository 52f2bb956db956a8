#pragma once
// The controller on a bomb visual: places the bomb at its starting height and shows the timer on the
// bomb's own display as mm:ss.

#include <memory>
#include <string>

#include "app/modes/common/ToyController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace quelmar {

class BombController : public ToyController {
 public:
  static constexpr float POS_Y_BEGIN = 1.25f;

  // Set in the bomb's template: the timer display, and the bomb's picture (not read here).
  std::weak_ptr<engine::Label> timeText;
  std::weak_ptr<engine::Image> spriteRenderer;

  void Init(const quelmar::SoundConfig& soundConfig) override;
  // Negative times show as 00:00; 125 shows 02:05.
  void RefreshTimeText(int timeInSeconds);

  static std::string FormatTime(int timeInSeconds);
};

}  // namespace quelmar

#pragma once
// The short sound a tile plays when a tap on it is accepted: loaded once from the catalogue when the tile
// wakes, then played through the sound manager. A tile whose clip is not set, not loaded yet or missing
// from the catalogue (logged once by the loader) taps silently.

#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/assets/SoundClip.h"
#include "engine/tasks/Task.h"

namespace quelmar {

class ClickSound {
 public:
  ClickSound() = default;
  ClickSound(const ClickSound&) = delete;
  ClickSound& operator=(const ClickSound&) = delete;

  // Starts loading `clip` (group UI_Common); an unset reference loads nothing.
  void Load(const engine::AssetReference& clip);
  // Plays the loaded clip once; nothing before it has arrived.
  void Play() const;
  bool IsLoaded() const { return _slot->clip != nullptr; }

 private:
  struct Slot {
    std::shared_ptr<engine::SoundClip> clip;
  };
  // Writes into the slot only if its owner still exists when the load completes.
  static engine::Task<void> LoadInto(engine::AssetReference clip, std::weak_ptr<Slot> slot);

  std::shared_ptr<Slot> _slot = std::make_shared<Slot>();
  bool _loadStarted = false;
};

}  // namespace quelmar

#pragma once
// The record a gun or bomb game view is opened with: which item of which kind. Made anew for every
// opening; the opening path fills only `id` and `type`.

#include <cstdint>
#include <memory>

#include "app/core/SoundType.h"
#include "app/modes/gun/GunType.h"
#include "engine/assets/Sprite.h"

namespace quelmar {

struct SoundConfig {
  // Item index within its mode, zero-based.
  std::int32_t id = 0;
  SoundType type = SoundType::BOMB;
  GunType gunType = GunType::PISTOL;
  // A gun's automatic-fire interval; 0 means "not set" and the gun's own timing applies.
  float autoHoldIntervalSeconds = 0.0f;
  // Kept for item records of the catalogue; nothing in the game reads them.
  bool unlock = false;
  bool isPremium = false;
  std::shared_ptr<const engine::Sprite> visualSpriteSelect;
  std::shared_ptr<const engine::Sprite> visualSpriteGameplay;
  bool isSpecial = false;
  bool isChristmas = false;
};

}  // namespace quelmar

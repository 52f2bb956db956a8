#pragma once
// Broadcast-channel message: a gun or bomb item is being opened (the item records mark it as used).

#include <cstdint>

#include "app/core/SoundType.h"

namespace quelmar {

struct UseGunEvent {
  SoundType type = SoundType::BOMB;
  std::int32_t id = 0;
};

}  // namespace quelmar

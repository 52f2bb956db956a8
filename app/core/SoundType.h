#pragma once
// The kind of item a game view is opened with.

#include <cstdint>

namespace quelmar {

enum class SoundType : std::int32_t { BOMB = 0, GUN = 1, ADS = 999 };

}  // namespace quelmar

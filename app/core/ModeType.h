#pragma once
// The four modes of the app.

#include <cstdint>

namespace quelmar {

enum class ModeType : std::int32_t { StunGun = 0, Gun = 1, Bomb = 2, HairClipper = 3 };

}  // namespace quelmar

#pragma once
// The kind of a gun; it picks the gun's default automatic-fire interval.

#include <cstdint>

namespace quelmar {

enum class GunType : std::int32_t { PISTOL = 0, SHOTGUN = 1, RIFLE = 2, MACHINEGUN = 3, SNIPER = 4 };

}  // namespace quelmar

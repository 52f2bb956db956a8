#pragma once
// How a press, a hold or a shake fires the gun; the values are the indexes of the view's toggles.

#include <cstdint>
#include <string_view>

namespace quelmar {

enum class FireMode : std::int32_t { Shake = 0, Burst = 1, Single = 2, Auto = 3 };

inline constexpr int FIRE_MODE_COUNT = 4;

// The name of a mode as the toggles are named ("Shake", "Burst", "Single", "Auto").
constexpr std::string_view FireModeName(FireMode mode) {
  switch (mode) {
    case FireMode::Shake:
      return "Shake";
    case FireMode::Burst:
      return "Burst";
    case FireMode::Single:
      return "Single";
    case FireMode::Auto:
      return "Auto";
  }
  return "";
}

}  // namespace quelmar

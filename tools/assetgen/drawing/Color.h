#pragma once
// Colours of the generated pictures: straight (not premultiplied) RGBA with channels in 0..1.

#include <algorithm>
#include <string_view>

namespace content::generator {

struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument for anything else, so a typo in the
  // asset data stops the generator instead of drawing black.
  static Rgba Hex(std::string_view text);

  Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Towards white (t > 0) or black (t < 0); t in -1..1.
  Rgba Shade(float t) const;
  bool operator==(const Rgba&) const = default;
};

inline Rgba Mix(const Rgba& from, const Rgba& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

inline constexpr Rgba TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Rgba BLACK{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace content::generator

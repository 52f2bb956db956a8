#pragma once
// The screen's shape as the screen-ratio adapters read it, and the blend between the designer's values
// for the 16:9, the folded (tallest) and the unfolded (squarest) shapes.

#include <algorithm>

#include "engine/loop/Engine.h"

namespace quelmar {

struct ScreenShape {
  static constexpr float FOLDED_SCREEN = 2.7259614f;    // 2268 x 832
  static constexpr float UNFOLDED_SCREEN = 1.2488688f;  // 2208 x 1768
  static constexpr float NORMAL_SCREEN = 1.7777778f;    // 16:9

  // The longer side over the shorter, in pixels: at least 1 in either orientation.
  static float AspectRatio() {
    const engine::Engine* current = engine::Engine::TryCurrent();
    if (current == nullptr || current->ScreenWidth() <= 0 || current->ScreenHeight() <= 0) return NORMAL_SCREEN;
    const float width = static_cast<float>(current->ScreenWidth());
    const float height = static_cast<float>(current->ScreenHeight());
    return std::max(width, height) / std::min(width, height);
  }

  // How far `aspect` lies from 16:9 toward the nearer extreme (0..1), and which extreme.
  struct Blend {
    float t = 0.0f;
    bool towardUnfolded = false;
  };
  static Blend BlendFor(float aspect, float normal, float folded, float unfolded) {
    if (aspect < normal) {
      float span = normal - unfolded;
      return {span != 0.0f ? std::clamp((normal - aspect) / span, 0.0f, 1.0f) : 0.0f, true};
    }
    float span = folded - normal;
    return {span != 0.0f ? std::clamp((aspect - normal) / span, 0.0f, 1.0f) : 0.0f, false};
  }

  // at169 + (extreme - at169) x t, component by component.
  template <typename Vector>
  static Vector Mix(const Vector& at169, const Vector& atFolded, const Vector& atUnfolded, Blend blend) {
    const Vector& extreme = blend.towardUnfolded ? atUnfolded : atFolded;
    return at169 + (extreme - at169) * blend.t;
  }
};

}  // namespace quelmar

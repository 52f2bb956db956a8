#include "app/ui/ScaleBaseOnScreenRatio.h"

#include <algorithm>

#include "app/core/GameSingleton.h"
#include "app/ui/ScreenShape.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

engine::Vec3 ScaleBaseOnScreenRatio::ScaleFor(float screenRatio) const {
  float r = screenRatio;
  if (r > 0.0f && r < 1.0f) r = 1.0f / r;
  const float t = std::clamp((r - Ratio_16_9) / (Ratio_23_9 - Ratio_16_9), 0.0f, 1.0f);
  return scaleAt169 + (scaleAt239 - scaleAt169) * t;
}

void ScaleBaseOnScreenRatio::OnEnabled() {
  // The root's ratio measured at launch; a scene without the root reads the screen now.
  GameSingleton* root = GameSingleton::TryInstance();
  const float ratio = root != nullptr && root->ScreenRatio() > 0.0f ? root->ScreenRatio() : ScreenShape::AspectRatio();
  Object().GetTransform().localScale = ScaleFor(ratio);
}

}  // namespace quelmar

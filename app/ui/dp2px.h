#pragma once
// Sizes a rectangle's height from density-independent units: dpi / 160 x dp pixels (width unchanged).
// SetData applies it whenever the values change; the rectangle defaults to the object's own.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

class dp2px : public engine::Component {
 public:
  int dp = 0;
  int dpi = 160;
  std::weak_ptr<engine::RectTransform> rectTransform;

  static float Pixels(int dp, int dpi) { return static_cast<float>(dpi) / 160.0f * static_cast<float>(dp); }

  void SetData() {
    auto target = rectTransform.lock();
    engine::RectTransform* rect = target ? target.get() : engine::RectTransform::Of(Object());
    if (rect != nullptr) rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, Pixels(dp, dpi));
  }
};

}  // namespace quelmar

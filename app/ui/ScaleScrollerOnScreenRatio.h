#pragma once
// Resizes a scroller's own UI rectangle (size x, y) by the screen's shape.

#include "app/ui/BaseScreenRatio.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

class ScaleScrollerOnScreenRatio : public BaseScreenRatio {
 public:
  void Adapt() override {
    if (auto* rect = engine::RectTransform::Of(Object())) {
      const engine::Vec3 value = GetValue();
      rect->sizeBeyondAnchors = {value.x, value.y};
    }
  }
};

}  // namespace quelmar

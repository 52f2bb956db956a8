#pragma once
// Scales an element (its local scale x, y, z) by the screen's shape: the member of the screen-adapter
// group, blended between the three designer values.

#include "app/ui/BaseScreenRatio.h"
#include "engine/scene/SceneObject.h"

namespace quelmar::ScreenAdapter {

class ScaleBaseOnScreenRatio : public BaseScreenRatio {
 public:
  void Adapt() override { Object().GetTransform().localScale = GetValue(); }
};

}  // namespace quelmar::ScreenAdapter

#pragma once
// Layout tools for pictures: an aspect-ratio fitter takes the ratio of the object's image's picture
// (SetData, when its values change), and ResizeCollider gives a box the size of a rectangle.

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

// What keeps an element at one width-over-height ratio.
class AspectRatioFitter : public engine::Component {
 public:
  float aspectRatio = 1.0f;
};

// A box that catches touches on a 3D object; its size in local units.
struct BoxCollider {
  engine::Vec3 size{1, 1, 1};
};

class SetAspectRatio : public engine::Component {
 public:
  // The fitter on the object, if any, gets the image picture's width over height; nothing without one.
  void SetData();
  static void ResizeCollider(BoxCollider* boxCollider, const engine::RectTransform* rectTransform);
};

}  // namespace quelmar

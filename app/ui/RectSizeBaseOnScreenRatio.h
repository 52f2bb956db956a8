#pragma once
// Resizes a UI rectangle (its size x, y) by the screen's shape; the rectangle defaults to the object's own.

#include <memory>

#include "app/ui/BaseScreenRatio.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

class RectSizeBaseOnScreenRatio : public BaseScreenRatio {
 public:
  std::weak_ptr<engine::RectTransform> rect;

  void Adapt() override;
};

}  // namespace quelmar

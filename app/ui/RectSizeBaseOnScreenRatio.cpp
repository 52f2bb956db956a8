/*
 * Writes x and y of GetValue() to the rectangle's size beyond its anchors and drops z; without a
 * rectangle nothing happens.
 */
#include "app/ui/RectSizeBaseOnScreenRatio.h"

#include "engine/scene/SceneObject.h"

namespace quelmar {

void RectSizeBaseOnScreenRatio::Adapt() {
  auto target = rect.lock();
  engine::RectTransform* applied = target ? target.get() : engine::RectTransform::Of(Object());
  if (applied == nullptr) return;
  const engine::Vec3 value = GetValue();
  applied->sizeBeyondAnchors = {value.x, value.y};
}

}  // namespace quelmar

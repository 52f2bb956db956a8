/*
 * Applies the blended value to the object's rectangle, or to its transform when it has none.
 */
#include "app/ui/PositionBaseOnScreenRatio.h"

#include "app/core/GameConstants.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

void PositionBaseOnScreenRatio::Adapt() {
  const engine::Vec3 value = GetValue();
  if (auto* rect = engine::RectTransform::Of(Object())) {
    float y = value.y;
    if (_isAdaptPositionForNativeBanner && GameConstants::NATIVE_SMALL_TYPE == 1) {
      y += static_cast<float>(_offsetPositionForNativeBanner);
    }
    // The blended z is dropped here; only the transform branch uses it.
    rect->anchoredPosition = {value.x, y};
  } else {
    Object().GetTransform().localPosition = value;
  }
}

}  // namespace quelmar

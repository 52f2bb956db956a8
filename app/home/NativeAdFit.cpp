#include "app/home/NativeAdFit.h"

#include <algorithm>
#include <cmath>

namespace quelmar {

std::optional<float> NativeAdFit::ScrollerHeight(float viewHeight, float reservedHeight, float adHeightPx,
                                                 float screenHeightPx, float horizontalScale) {
  for (float value : {viewHeight, reservedHeight, adHeightPx, screenHeightPx, horizontalScale}) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  if (screenHeightPx == 0.0f || horizontalScale == 0.0f) return std::nullopt;
  const float height = (viewHeight - reservedHeight - viewHeight * adHeightPx / screenHeightPx) / horizontalScale;
  // An ad taller than the room left would give a negative height, which no rectangle can take.
  return std::max(0.0f, height);
}

}  // namespace quelmar

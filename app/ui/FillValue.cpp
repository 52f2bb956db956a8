/*
 * Moves the spark from the bar's fill amount each frame.
 */
#include "app/ui/FillValue.h"

#include <algorithm>

namespace quelmar {

void FillValue::OnCreated() {
  if (auto spark = fireSpark.lock()) fireSparkPosition = spark->anchoredPosition;
}

void FillValue::OnFrame() {
  auto image = imageContent.lock();
  auto spark = fireSpark.lock();
  if (!image || !spark) return;
  // A fill of 0.5 gives -325; a negative fill is held at 0.
  const float x = std::min(-BAR_LENGTH * image->FillAmount(), 0.0f);
  fireSparkPosition = {x, 0.0f};
  spark->anchoredPosition = fireSparkPosition;
}

}  // namespace quelmar

#include "app/modes/gun/GunScreenPlacement.h"

#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"

namespace quelmar {

void GunScreenPlacement::Apply() {
  engine::SceneObject& object = Object();
  const engine::Transform& transform = object.GetTransform();
  // The gun's begin height (world y -0.5, where its Init puts it) is its rest place on the screen.
  if (auto* rect = engine::RectTransform::Of(object)) {
    rect->anchoredPosition = {restAnchoredPosition.x + transform.localPosition.x * canvasUnitsPerWorldUnit,
                              restAnchoredPosition.y + (transform.localPosition.y + 0.5f) * canvasUnitsPerWorldUnit};
  }
  auto anchor = muzzleAnchor.lock();
  if (!anchor) return;
  const float degrees = transform.localEulerAngles.z;
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  if (auto* anchorRect = engine::RectTransform::Of(*anchor)) {
    anchorRect->anchoredPosition = {muzzleOffset.x * c - muzzleOffset.y * s, muzzleOffset.x * s + muzzleOffset.y * c};
  }
  // Pictures turn on their own object only, so the flares under the anchor are turned with the gun here.
  for (const auto& child : anchor->Children()) child->GetTransform().localEulerAngles.z = degrees;
}

}  // namespace quelmar

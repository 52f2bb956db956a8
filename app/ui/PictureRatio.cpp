/*
 * Derives a fitter's ratio from sprite pixels and a collider's size from a scaled rectangle,
 * leaving the target unchanged when an input is missing.
 */
#include "app/ui/PictureRatio.h"

#include "engine/assets/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace quelmar {

void SetAspectRatio::SetData() {
  auto* fitter = Object().GetComponent<AspectRatioFitter>();
  auto* image = Object().GetComponent<engine::Image>();
  if (fitter == nullptr || image == nullptr || !image->spriteAsset) return;
  const auto& sprite = *image->spriteAsset;
  if (sprite.Width() <= 0 || sprite.Height() <= 0) return;
  // Cast before dividing to keep the fraction: 300 by 200 gives 1.5, not 1.
  fitter->aspectRatio = static_cast<float>(sprite.Width()) / static_cast<float>(sprite.Height());
}

void SetAspectRatio::ResizeCollider(BoxCollider* boxCollider, const engine::RectTransform* rectTransform) {
  if (boxCollider == nullptr || rectTransform == nullptr) return;
  const engine::Rect rect = rectTransform->LocalRect();
  const engine::Vec3 scale = rectTransform->Object().GetTransform().localScale;
  // A 200 by 100 rectangle at scale 0.5 gives 100 by 50, with depth fixed at 1.
  boxCollider->size = {rect.width * scale.x, rect.height * scale.y, 1.0f};
}

}  // namespace quelmar

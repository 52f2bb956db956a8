#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UICanvas.h"

namespace engine {

void RectTransform::SetOffsetMin(Vec2 offsetMin) {
  const Vec2 offsetMax = OffsetMax();
  sizeDelta = offsetMax - offsetMin;
  anchoredPosition = offsetMin + Scaled(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vec2 offsetMax) {
  const Vec2 offsetMin = OffsetMin();
  sizeDelta = offsetMax - offsetMin;
  anchoredPosition = offsetMin + Scaled(sizeDelta, pivot);
}

void RectTransform::FillParent(Vec2 pivotPoint) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = pivotPoint;
  SetOffsetMin({0, 0});
  SetOffsetMax({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const Rect parent = ParentLocalRect();
  if (axis == RectAxis::Horizontal) {
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
  } else {
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
  }
}

RectTransform* RectTransform::Of(const SceneObject& object) { return object.GetComponent<RectTransform>(); }

RectTransform* RectTransform::ParentRect() const {
  for (SceneObject* node = Object().Parent(); node != nullptr; node = node->Parent()) {
    if (auto* rect = Of(*node)) return rect;
  }
  return nullptr;
}

Rect RectTransform::ParentLocalRect() const {
  if (const RectTransform* parent = ParentRect()) return parent->LocalRect();
  return UICanvas::CanvasRect();
}

Rect RectTransform::LocalRect() const {
  const Rect parent = ParentLocalRect();
  const Vec2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
                  (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
  return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

Vec2 RectTransform::PivotInParent() const {
  const Rect parent = ParentLocalRect();
  const Vec2 anchorMinPoint{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  const Vec2 anchorMaxPoint{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  const Vec2 reference{anchorMinPoint.x + (anchorMaxPoint.x - anchorMinPoint.x) * pivot.x,
                       anchorMinPoint.y + (anchorMaxPoint.y - anchorMinPoint.y) * pivot.y};
  return reference + anchoredPosition;
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
  const Vec3& scale = Object().GetTransform().localScale;
  const Vec2 inParent = PivotInParent() + Vec2{local.x * scale.x, local.y * scale.y};
  if (const RectTransform* parent = ParentRect()) return parent->LocalToCanvas(inParent);
  return inParent;
}

Rect RectTransform::CanvasRect() const {
  const Rect local = LocalRect();
  return Rect::FromMinMax(LocalToCanvas(local.Min()), LocalToCanvas(local.Max()));
}

}  // namespace engine

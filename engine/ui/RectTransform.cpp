/*
 * Turns anchors, pivot, size and anchored position into rectangles in the object's own frame and
 * on the canvas. Layout() recurses to the outermost rectangle, then places each one inside its
 * parent through LayoutIn on the way back; the rectangle queries go through it. Nothing is cached
 * here, so a changed field shows in the next query, at the cost of a walk up the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UICanvas.h"

namespace engine {

void RectTransform::SetOffsetMin(Vec2 offsetMin) {
  // Read before the size changes, because it is derived from it. With size 100, pivot 0.5 and
  // position 0, a new minimum of -70 gives size 120 and position -10, and the maximum stays at 50.
  const Vec2 offsetMax = OffsetMax();
  sizeBeyondAnchors = offsetMax - offsetMin;
  anchoredPosition = offsetMin + Scaled(sizeBeyondAnchors, pivot);
}

void RectTransform::SetOffsetMax(Vec2 offsetMax) {
  const Vec2 offsetMin = OffsetMin();
  sizeBeyondAnchors = offsetMax - offsetMin;
  anchoredPosition = offsetMin + Scaled(sizeBeyondAnchors, pivot);
}

void RectTransform::FillParent(Vec2 pivotPoint) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = pivotPoint;
  // Each setter holds the opposite corner, so it takes both calls to bring size and position to
  // zero whatever they held before.
  SetOffsetMin({0, 0});
  SetOffsetMax({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const Rect parent = ParentLocalRect();
  if (axis == RectAxis::Horizontal) {
    // The anchors already span part of the parent: a width of 300 in a 1080 wide parent with
    // anchors 0 to 1 stores -780. The pivot point stays put.
    sizeBeyondAnchors.x = size - (anchorMax.x - anchorMin.x) * parent.width;
  } else {
    sizeBeyondAnchors.y = size - (anchorMax.y - anchorMin.y) * parent.height;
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

RectLayout RectTransform::LayoutIn(const RectLayout* parentLayout) const {
  const Rect parent = parentLayout != nullptr ? parentLayout->local : UICanvas::CanvasRect();
  const Vec2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeBeyondAnchors.x,
                  (anchorMax.y - anchorMin.y) * parent.height + sizeBeyondAnchors.y};
  RectLayout layout;
  layout.local = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  const Vec2 anchorMinPoint{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  const Vec2 anchorMaxPoint{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  const Vec2 pivotInParent{anchorMinPoint.x + (anchorMaxPoint.x - anchorMinPoint.x) * pivot.x + anchoredPosition.x,
                           anchorMinPoint.y + (anchorMaxPoint.y - anchorMinPoint.y) * pivot.y + anchoredPosition.y};
  const Vec3& ownScale = Object().GetTransform().localScale;
  const Vec2 parentScale = parentLayout != nullptr ? parentLayout->scale : Vec2{1, 1};
  const Vec2 parentOffset = parentLayout != nullptr ? parentLayout->offset : Vec2{};
  layout.scale = {parentScale.x * ownScale.x, parentScale.y * ownScale.y};
  // The object's own scale is left out, since it acts around the pivot: parent offset 100, parent
  // scale 2 and a pivot at 30 put the origin at 160.
  layout.offset = {parentOffset.x + parentScale.x * pivotInParent.x, parentOffset.y + parentScale.y * pivotInParent.y};
  const Vec2 min{layout.offset.x + layout.scale.x * layout.local.x, layout.offset.y + layout.scale.y * layout.local.y};
  const Vec2 max{layout.offset.x + layout.scale.x * layout.local.XMax(),
                 layout.offset.y + layout.scale.y * layout.local.YMax()};
  layout.canvas = Rect::FromMinMax(min, max);
  return layout;
}

RectLayout RectTransform::Layout() const {
  if (const RectTransform* parent = ParentRect()) {
    const RectLayout parentLayout = parent->Layout();
    return LayoutIn(&parentLayout);
  }
  return LayoutIn(nullptr);
}

Rect RectTransform::LocalRect() const { return Layout().local; }

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
  const RectLayout layout = Layout();
  return {layout.offset.x + layout.scale.x * local.x, layout.offset.y + layout.scale.y * local.y};
}

Rect RectTransform::CanvasRect() const { return Layout().canvas; }

}  // namespace engine

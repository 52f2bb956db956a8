#pragma once
// A UI rectangle: where an object sits inside its parent's rectangle (the nearest ancestor with one, else
// the canvas), described by anchors, pivot, size delta and anchored position. The object's transform
// scale applies around the pivot; rotation is drawn but not laid out, so rectangles stay axis-aligned.
//
// The anchors pick a region of the parent (min (0, 0) and max (1, 1) is the whole parent); the offsets
// push the rectangle's corners out from that region. Anchored position and size delta are the same two
// numbers seen from the pivot: offsetMin = anchoredPosition - sizeBeyondAnchors * pivot and
// offsetMax = anchoredPosition + sizeBeyondAnchors * (1 - pivot).

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class RectAxis { Horizontal, Vertical };

// Where a rectangle lands on the canvas: its own-frame rectangle and the map from that frame onto the
// canvas (canvas = offset + scale * local; layout has no rotation). A child's layout follows from its
// parent rectangle's in constant time, which is how the draw list keeps every rectangle without walking
// to the root.
struct RectLayout {
  Rect local{};
  Vec2 scale{1, 1};
  Vec2 offset{};
  Rect canvas{};
  friend bool operator==(const RectLayout&, const RectLayout&) = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeBeyondAnchors{100.0f, 100.0f};
  Vec2 anchoredPosition{};

  Vec2 OffsetMin() const { return anchoredPosition - Scaled(sizeBeyondAnchors, pivot); }
  Vec2 OffsetMax() const { return anchoredPosition + Scaled(sizeBeyondAnchors, Vec2{1, 1} - pivot); }
  void SetOffsetMin(Vec2 offsetMin);
  void SetOffsetMax(Vec2 offsetMax);

  // Stretches over the whole parent: anchors (0, 0)-(1, 1), both offsets zero.
  void FillParent(Vec2 pivotPoint = {0.5f, 0.5f});
  // Gives the rectangle `size` along one axis, keeping its anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle in its own frame: the pivot at the origin, unscaled.
  Rect LocalRect() const;
  // The rectangle on the canvas, after every ancestor's placement and scale.
  Rect CanvasRect() const;
  // Maps a point of this rectangle's own frame onto the canvas.
  Vec2 LocalToCanvas(Vec2 local) const;

  // This rectangle's layout inside `parent` (the nearest ancestor rectangle's layout; null: the canvas).
  RectLayout LayoutIn(const RectLayout* parent) const;
  RectLayout Layout() const;

  // The nearest ancestor's rectangle, or null when this one is laid out against the canvas.
  RectTransform* ParentRect() const;
  // The rectangle of `object`, or null.
  static RectTransform* Of(const SceneObject& object);

 private:
  static Vec2 Scaled(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // The parent's own-frame rectangle (the canvas when there is no parent rectangle).
  Rect ParentLocalRect() const;
};

}  // namespace engine

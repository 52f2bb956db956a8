#pragma once
// An axis-aligned rectangle in canvas units (origin bottom-left, y up), as layout and hit testing use it.

#include <algorithm>
#include <cmath>

#include "engine/scene/Math.h"

namespace engine {

struct Rect {
  float x = 0;  // left edge
  float y = 0;  // bottom edge
  float width = 0;
  float height = 0;

  static Rect FromMinMax(Vec2 min, Vec2 max) {
    return {std::min(min.x, max.x), std::min(min.y, max.y), std::abs(max.x - min.x), std::abs(max.y - min.y)};
  }

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {XMax(), YMax()}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Edges count as inside, so two rectangles that touch share their border point.
  bool Contains(Vec2 point) const { return point.x >= x && point.x <= XMax() && point.y >= y && point.y <= YMax(); }

  // The overlap of both; an empty rectangle (zero size) at the nearer corner when they do not overlap.
  Rect Intersect(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    const float right = std::max(left, std::min(XMax(), other.XMax()));
    const float top = std::max(bottom, std::min(YMax(), other.YMax()));
    return {left, bottom, right - left, top - bottom};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine

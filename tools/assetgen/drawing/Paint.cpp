/*
 * Builds paints and answers which colour they have at a point. At turns the point into a position
 * along the gradient and Sample looks that position up among the stops. Gradient kinds are created
 * through Linear, which sets the stop list that Sample relies on.
 */
#include "tools/assetgen/drawing/Paint.h"

#include <algorithm>
#include <utility>

namespace content::generator {

Paint::Paint(Rgba color) : _color(color) {}

Paint Paint::Linear(Vec from, Vec to, std::vector<ColorStop> stops) {
  Paint paint;
  paint._kind = Kind::Linear;
  paint._from = from;
  paint._to = to;
  // Sample walks the stops in ascending order, so callers may pass them unsorted.
  std::sort(stops.begin(), stops.end(), [](const ColorStop& a, const ColorStop& b) { return a.at < b.at; });
  // The list is constant and shared, so copying a paint, as Figure does, does not copy the stops.
  paint._stops = std::make_shared<const std::vector<ColorStop>>(std::move(stops));
  return paint;
}

Paint Paint::Linear(Vec from, Vec to, Rgba first, Rgba last) { return Linear(from, to, {{0.0f, first}, {1.0f, last}}); }

Paint Paint::Vertical(const Box& box, Rgba top, Rgba bottom) {
  return Linear({box.left, box.top}, {box.left, box.bottom}, top, bottom);
}

Paint Paint::Radial(Vec center, float radius, std::vector<ColorStop> stops) {
  // Reuses Linear for sorting and storing the stops; `_from` then serves as the centre.
  Paint paint = Linear(center, center, std::move(stops));
  paint._kind = Kind::Radial;
  paint._radius = std::max(radius, 1e-3f);
  return paint;
}

Rgba Paint::Sample(float t) const {
  const auto& stops = *_stops;
  if (stops.empty()) return _color;
  if (t <= stops.front().at) return stops.front().color;
  if (t >= stops.back().at) return stops.back().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return Mix(stops[i - 1].color, stops[i].color, span > 0.0f ? (t - stops[i - 1].at) / span : 1.0f);
    }
  }
  return stops.back().color;
}

Rgba Paint::At(Vec p) const {
  switch (_kind) {
    case Kind::Solid:
      return _color;
    case Kind::Linear: {
      const Vec axis = _to - _from;
      const float lengthSquared = Dot(axis, axis);
      // Projects the point onto the axis: from (0, 0) to (0, 10), the point (7, 4) gives 40 / 100
      // = 0.4. An axis without length uses position 0.
      return Sample(lengthSquared > 0.0f ? Dot(p - _from, axis) / lengthSquared : 0.0f);
    }
    case Kind::Radial:
      return Sample(Length(p - _from) / _radius);
  }
  return _color;
}

}  // namespace content::generator

/*
 * Describes shapes as functions giving the distance from a point to the edge, negative inside,
 * together with a box that encloses the shape. Operators and transformations wrap the existing
 * functions in new ones, so combining shapes builds a chain that Distance evaluates for a point.
 * The functions are shared and constant, which makes copies cheap and leaves the operands
 * unchanged. Bounds may be larger than the shape but must not be smaller, since Canvas::Fill and
 * UnionOf skip what lies outside them.
 */
#include "tools/assetgen/drawing/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content::generator {

namespace {

float SegmentDistance(Vec p, Vec a, Vec b) {
  const Vec pa = p - a;
  const Vec ba = b - a;
  const float lengthSquared = Dot(ba, ba);
  // The clamp keeps the nearest point between the ends; a segment without length is treated as the
  // point `a`.
  const float t = lengthSquared > 0.0f ? std::clamp(Dot(pa, ba) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * t);
}

// Encloses the four turned corners, so the upright result is usually larger than the turned box
// itself.
Box RotatedBounds(const Box& box, float degrees, Vec pivot) {
  Box result;
  for (Vec corner :
       {Vec{box.left, box.top}, Vec{box.right, box.top}, Vec{box.left, box.bottom}, Vec{box.right, box.bottom}}) {
    result.Include(Rotate(corner, pivot, degrees));
  }
  return result;
}

}  // namespace

Shape::Shape(DistanceFunction distance, Box bounds)
    : _distance(std::make_shared<const DistanceFunction>(std::move(distance))), _bounds(bounds) {}

Shape Shape::Circle(Vec center, float radius) {
  return Shape([=](Vec p) { return Length(p - center) - radius; }, Box::Around(center, {radius, radius}));
}

Shape Shape::Ellipse(Vec center, Vec radii) {
  if (std::abs(radii.x - radii.y) < 1e-3f) return Circle(center, radii.x);
  // A close approximation of the true distance; exact on the edge, which is what anti-aliasing needs.
  return Shape(
      [=](Vec p) {
        const Vec d = p - center;
        const float k0 = Length({d.x / radii.x, d.y / radii.y});
        const float k1 = Length({d.x / (radii.x * radii.x), d.y / (radii.y * radii.y)});
        // At the centre the formula would divide zero by zero; the nearest edge there is the
        // smaller radius away.
        if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
        return k0 * (k0 - 1.0f) / k1;
      },
      Box::Around(center, radii));
}

// Turns the point back into the unrotated rectangle and folds it into one quadrant, so a single
// corner is enough to measure. The radius is limited to half the shorter side.
Shape Shape::Rect(Vec center, Vec size, float cornerRadius, float degrees) {
  const Vec half = size * 0.5f;
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  const float c = std::cos(Radians(-degrees));
  const float s = std::sin(Radians(-degrees));
  Shape local(
      [=](Vec p) {
        const Vec d = p - center;
        const Vec r{std::abs(d.x * c - d.y * s), std::abs(d.x * s + d.y * c)};
        // Measured from the centre of the corner arc. For a 20 x 10 rectangle with radius 2, a
        // point 13 to the right gives q = (5, -3) and a distance of 5 - 2 = 3.
        const Vec q{r.x - half.x + radius, r.y - half.y + radius};
        const float outside = Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
        // The second term applies inside, where `outside` is 0: the centre of that rectangle gives
        // -3 - 2 = -5.
        return outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
      },
      Box::Around(center, half));
  if (degrees != 0.0f) local._bounds = RotatedBounds(local._bounds, degrees, center);
  return local;
}

Shape Shape::Span(float left, float top, float right, float bottom, float cornerRadius) {
  return Rect({(left + right) * 0.5f, (top + bottom) * 0.5f}, {right - left, bottom - top}, cornerRadius);
}

Shape Shape::Capsule(Vec from, Vec to, float radius) {
  Box bounds;
  bounds.Include(from);
  bounds.Include(to);
  return Shape([=](Vec p) { return SegmentDistance(p, from, to) - radius; }, bounds.Grown(radius));
}

// The last point is joined to the first. The distance is that to the nearest side, and its sign
// comes from counting crossings, so areas a self-crossing outline covers twice count as outside.
Shape Shape::Polygon(std::vector<Vec> points) {
  Box bounds;
  for (Vec p : points) bounds.Include(p);
  auto shared = std::make_shared<const std::vector<Vec>>(std::move(points));
  return Shape(
      [shared](Vec p) {
        const auto& v = *shared;
        // Fewer than three points enclose nothing. Returning here also keeps `size() - 1` from
        // wrapping around on an empty list.
        if (v.size() < 3) return 1e9f;
        float best = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
          best = std::min(best, SegmentDistance(p, v[j], v[i]));
          // Even-odd crossing of a ray to the right.
          if ((v[i].y > p.y) != (v[j].y > p.y)) {
            // The condition above means both ends differ in y, so this division cannot be by zero.
            const float x = v[j].x + (p.y - v[j].y) * (v[i].x - v[j].x) / (v[i].y - v[j].y);
            if (p.x < x) inside = !inside;
          }
        }
        return inside ? -best : best;
      },
      bounds);
}

Shape Shape::Ring(Vec center, float radius, float thickness) {
  const float half = thickness * 0.5f;
  // Folding the distance at the middle circle makes both rims edges: radius 10 and thickness 4
  // cover 8 to 12.
  return Shape([=](Vec p) { return std::abs(Length(p - center) - radius) - half; },
               Box::Around(center, {radius + half, radius + half}));
}

Shape Shape::Star(Vec center, float outerRadius, float innerRadius, int points, float degrees) {
  std::vector<Vec> corners;
  for (int i = 0; i < points * 2; ++i) {
    const float radius = i % 2 == 0 ? outerRadius : innerRadius;
    // Corners alternate between the two radii, 180 / points degrees apart, which is 36 for five
    // points. The -90 puts the first tip straight up.
    const float angle = Radians(degrees - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points));
    corners.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
  return Polygon(std::move(corners));
}

Shape Shape::None() {
  return Shape([](Vec) { return 1e9f; }, Box{});
}

Shape Shape::operator|(const Shape& other) const {
  auto a = _distance;
  auto b = other._distance;
  // A point is inside the union if it is inside either shape, hence the smaller distance; the
  // intersection below takes the larger one.
  return Shape([a, b](Vec p) { return std::min((*a)(p), (*b)(p)); }, _bounds.United(other._bounds));
}

Shape Shape::operator&(const Shape& other) const {
  auto a = _distance;
  auto b = other._distance;
  return Shape([a, b](Vec p) { return std::max((*a)(p), (*b)(p)); }, _bounds.Intersected(other._bounds));
}

Shape Shape::operator-(const Shape& other) const {
  auto a = _distance;
  auto b = other._distance;
  // Negating the distance swaps inside and outside of the second shape. Subtracting cannot extend
  // the first shape, so its bounds still hold.
  return Shape([a, b](Vec p) { return std::max((*a)(p), -(*b)(p)); }, _bounds);
}

Shape Shape::Grown(float distance) const {
  auto a = _distance;
  // A negative distance shrinks the shape but leaves the bounds as they were, which still enclose
  // it.
  return Shape([a, distance](Vec p) { return (*a)(p)-distance; }, distance > 0.0f ? _bounds.Grown(distance) : _bounds);
}

Shape Shape::Edge(float width) const {
  auto a = _distance;
  const float half = width * 0.5f;
  // Both sides of the old edge become near zero, so an Edge of width 2.5 covers 1.25 inwards and
  // outwards.
  return Shape([a, half](Vec p) { return std::abs((*a)(p)) - half; }, _bounds.Grown(half));
}

Shape Shape::Rotated(float degrees, Vec pivot) const {
  auto a = _distance;
  // Turning the shape one way means looking the point up turned the other way; the other
  // transformations also apply their inverse to the point.
  return Shape([a, degrees, pivot](Vec p) { return (*a)(Rotate(p, pivot, -degrees)); },
               RotatedBounds(_bounds, degrees, pivot));
}

Shape Shape::Moved(Vec offset) const {
  auto a = _distance;
  Box bounds = _bounds;
  // An empty box keeps its inverted limits instead of having arithmetic done on them.
  if (!bounds.Empty())
    bounds = {bounds.left + offset.x, bounds.top + offset.y, bounds.right + offset.x, bounds.bottom + offset.y};
  return Shape([a, offset](Vec p) { return (*a)(p - offset); }, bounds);
}

Shape Shape::Scaled(float factor, Vec pivot) const {
  auto a = _distance;
  Box bounds = _bounds;
  if (!bounds.Empty()) {
    bounds = {pivot.x + (bounds.left - pivot.x) * factor, pivot.y + (bounds.top - pivot.y) * factor,
              pivot.x + (bounds.right - pivot.x) * factor, pivot.y + (bounds.bottom - pivot.y) * factor};
  }
  // The result is multiplied by the factor so it stays a distance in the new units. Without that,
  // Canvas::Fill would make soft edges too wide or too narrow at other drawing scales.
  return Shape([a, factor, pivot](Vec p) { return (*a)(pivot + (p - pivot) / factor) * factor; }, bounds);
}

Shape Shape::MirroredX(float axisX) const {
  auto a = _distance;
  Box bounds = _bounds;
  if (!bounds.Empty())
    bounds = {2.0f * axisX - _bounds.right, _bounds.top, 2.0f * axisX - _bounds.left, _bounds.bottom};
  return Shape([a, axisX](Vec p) { return (*a)({2.0f * axisX - p.x, p.y}); }, bounds);
}

// Keeps one flat list of parts rather than nesting pairwise unions, so their boxes can be tested
// one by one.
Shape UnionOf(const std::vector<Shape>& shapes) {
  if (shapes.empty()) return Shape::None();
  if (shapes.size() == 1) return shapes.front();
  Box bounds;
  for (const Shape& shape : shapes) bounds = bounds.United(shape.Bounds());
  auto parts = std::make_shared<const std::vector<Shape>>(shapes);
  // A part whose box is farther away than the nearest part found so far (or than 0, once inside
  // another part) cannot be nearer itself, which spares most evaluations in pictures of many parts.
  return Shape(
      [parts](Vec p) {
        float best = 1e9f;
        for (const Shape& part : *parts) {
          const Box& box = part.Bounds();
          // Zero while the point is between the box's sides, otherwise the gap to the nearer side.
          const float dx = std::max({box.left - p.x, 0.0f, p.x - box.right});
          const float dy = std::max({box.top - p.y, 0.0f, p.y - box.bottom});
          const float boxDistance = std::sqrt(dx * dx + dy * dy);
          // The first test keeps parts whose box contains the point. Once `best` is negative, the
          // second alone would skip them although they may reach deeper.
          if (boxDistance > 0.0f && boxDistance >= best) continue;
          best = std::min(best, part.Distance(p));
        }
        return best;
      },
      bounds);
}

}  // namespace content::generator

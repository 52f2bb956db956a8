#pragma once
// A filled region described by its signed distance (negative inside, in pixels), which gives
// anti-aliased edges, outlines and grown/shrunk copies for free. Shapes are cheap immutable values.

#include <functional>
#include <memory>
#include <vector>

#include "tools/assetgen/drawing/Geometry.h"

namespace content::generator {

class Shape {
 public:
  using DistanceFunction = std::function<float(Vec)>;

  Shape(DistanceFunction distance, Box bounds);

  static Shape Circle(Vec center, float radius);
  static Shape Ellipse(Vec center, Vec radii);
  // `size` is the full width and height; the rectangle turns by `degrees` around its centre.
  static Shape Rect(Vec center, Vec size, float cornerRadius = 0.0f, float degrees = 0.0f);
  // The rectangle between two corners, axis aligned.
  static Shape Span(float left, float top, float right, float bottom, float cornerRadius = 0.0f);
  static Shape Capsule(Vec from, Vec to, float radius);
  // Any simple polygon, either winding.
  static Shape Polygon(std::vector<Vec> points);
  static Shape Ring(Vec center, float radius, float thickness);
  static Shape Star(Vec center, float outerRadius, float innerRadius, int points, float degrees = 0.0f);
  // Nothing at all: the neutral start of a union.
  static Shape None();

  float Distance(Vec p) const { return (*_distance)(p); }
  const Box& Bounds() const { return _bounds; }

  Shape operator|(const Shape& other) const;  // union
  Shape operator&(const Shape& other) const;  // intersection
  Shape operator-(const Shape& other) const;  // this without other
  // Positive grows (with rounded corners), negative shrinks.
  Shape Grown(float distance) const;
  // The band of the given width centred on the edge.
  Shape Edge(float width) const;
  Shape Rotated(float degrees, Vec pivot) const;
  Shape Moved(Vec offset) const;
  Shape Scaled(float factor, Vec pivot) const;
  // Mirrored across the vertical line x = `axisX`.
  Shape MirroredX(float axisX) const;

 private:
  std::shared_ptr<const DistanceFunction> _distance;
  Box _bounds;
};

Shape UnionOf(const std::vector<Shape>& shapes);

}  // namespace content::generator

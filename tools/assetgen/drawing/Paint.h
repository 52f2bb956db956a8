#pragma once
// What fills a shape: one colour, or a linear or radial gradient through colour stops.

#include <memory>
#include <vector>

#include "tools/assetgen/drawing/Color.h"
#include "tools/assetgen/drawing/Geometry.h"

namespace content::generator {

struct ColorStop {
  float at = 0.0f;  // 0..1 along the gradient
  Rgba color;
};

class Paint {
 public:
  // A plain colour converts implicitly, so every drawing call takes a colour or a gradient alike.
  Paint(Rgba color);  // NOLINT(google-explicit-constructor)

  static Paint Linear(Vec from, Vec to, std::vector<ColorStop> stops);
  static Paint Linear(Vec from, Vec to, Rgba first, Rgba last);
  // Top to bottom of a box, the light-to-dark shading most parts use.
  static Paint Vertical(const Box& box, Rgba top, Rgba bottom);
  static Paint Radial(Vec center, float radius, std::vector<ColorStop> stops);

  Rgba At(Vec p) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Paint() = default;
  Rgba Sample(float t) const;

  Kind _kind = Kind::Solid;
  Rgba _color;
  Vec _from;
  Vec _to;
  float _radius = 1.0f;
  std::shared_ptr<const std::vector<ColorStop>> _stops;
};

}  // namespace content::generator

#pragma once
// An item picture built from parts, in the flat cartoon look of the app: the parts' joint silhouette
// gets one thick dark outline, each part is shaded light-to-dark with a rim highlight and a thin
// line where it meets its neighbours. Details are drawn over the parts without outline.

#include <functional>
#include <vector>

#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

enum class Look {
  Shaded,  // soft top-to-bottom gradient, highlight along the top edge
  Metal,   // banded chrome gradient
  Glossy,  // shaded, plus a bright spot
  Flat,    // one colour, inner line only
};

class Figure {
 public:
  Figure(Rgba outlineColor, float outlineWidth) : _outlineColor(outlineColor), _outlineWidth(outlineWidth) {}

  // A part of the body: in the silhouette, and shaded.
  void Part(const Shape& shape, Rgba color, Look look = Look::Shaded);
  // Drawn as given, not part of the silhouette.
  void Detail(const Shape& shape, const Paint& paint, FillOptions options = {});
  void Detail(const Shape& shape, const Paint& paint, float opacity) { Detail(shape, paint, FillOptions{opacity}); }
  // Anything else, in drawing order.
  void Custom(std::function<void(Canvas&)> draw);

  void Render(Canvas& canvas) const;

 private:
  Rgba _outlineColor;
  float _outlineWidth;
  std::vector<Shape> _silhouette;
  std::vector<std::function<void(Canvas&)>> _steps;
};

// The shading of one part, for pictures that draw parts without a figure.
void DrawPart(Canvas& canvas, const Shape& shape, Rgba color, Look look);

}  // namespace content::generator

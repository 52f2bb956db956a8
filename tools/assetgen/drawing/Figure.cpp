/*
 * Draws pictures made of shaded parts. Part and Detail record closures in call order, and Render
 * later replays them on a canvas, over an outline made from the shapes given to Part. The closures
 * hold copies of their arguments, so callers need not keep them.
 */
#include "tools/assetgen/drawing/Figure.h"

#include <algorithm>
#include <utility>

namespace content::generator {

void DrawPart(Canvas& canvas, const Shape& shape, Rgba color, Look look) {
  const Box box = shape.Bounds();
  // The rim strips grow with the part within limits: a height of 40 gives 5.6 pixels, a height of
  // 100 stops at 9.
  const float band = std::clamp(box.Height() * 0.14f, 2.0f, 9.0f);
  switch (look) {
    case Look::Flat:
      canvas.Fill(shape, color);
      break;
    case Look::Metal:
      canvas.Fill(shape, Paint::Linear({box.left, box.top}, {box.left, box.bottom},
                                       {{0.0f, color.Shade(0.55f)},
                                        {0.35f, color.Shade(0.15f)},
                                        {0.55f, color.Shade(-0.25f)},
                                        {0.75f, color},
                                        {1.0f, color.Shade(-0.35f)}}));
      break;
    case Look::Shaded:
    case Look::Glossy:
      canvas.Fill(shape, Paint::Vertical(box, color.Shade(0.16f), color.Shade(-0.2f)));
      break;
  }
  if (look != Look::Flat) {
    // Subtracting the shape moved down by `band` leaves a strip along its upper edges; the next
    // line does the opposite for the lower ones.
    canvas.Fill(shape - shape.Moved({0.0f, band}), WHITE, 0.3f);
    canvas.Fill(shape - shape.Moved({0.0f, -band}), BLACK, 0.16f);
  }
  if (look == Look::Glossy) {
    // A soft vertical sheen down the left side, as on moulded plastic.
    const float x = box.left + box.Width() * 0.2f;
    const Shape sheen = Shape::Capsule({x, box.top + box.Height() * 0.18f}, {x, box.top + box.Height() * 0.55f},
                                       std::max(2.5f, box.Width() * 0.055f));
    // Intersecting with the part keeps the sheen from spilling over its edge.
    canvas.Fill(shape & sheen, WHITE, FillOptions{0.4f, 3.0f});
  }
  // Comes last so the gradient and highlights cannot cover the line, which reaches 1.25 to either
  // side of the edge.
  canvas.Fill(shape.Edge(2.5f) & shape.Grown(1.25f), color.Shade(-0.6f));
}

void Figure::Part(const Shape& shape, Rgba color, Look look) {
  _silhouette.push_back(shape);
  _steps.push_back([shape, color, look](Canvas& canvas) { DrawPart(canvas, shape, color, look); });
}

void Figure::Detail(const Shape& shape, const Paint& paint, FillOptions options) {
  _steps.push_back([shape, paint, options](Canvas& canvas) { canvas.Fill(shape, paint, options); });
}

void Figure::Custom(std::function<void(Canvas&)> draw) { _steps.push_back(std::move(draw)); }

void Figure::Render(Canvas& canvas) const {
  if (!_silhouette.empty() && _outlineWidth > 0.0f) {
    // Growing the union gives one outline around the joined parts. It is a filled area, so it must
    // be painted before the steps that cover its inside.
    canvas.Fill(UnionOf(_silhouette).Grown(_outlineWidth), _outlineColor);
  }
  for (const auto& step : _steps) step(canvas);
}

}  // namespace content::generator

/*
 * Paints small effects straight onto a canvas: glowing lightning, seven-segment text, screw heads
 * and clipped ridges. Lightning first becomes lists of jagged points drawn from a seeded
 * generator, then unions of capsules, then layered fills. No state is kept between calls, and
 * later fills cover earlier ones, so the order of the fills matters.
 */
#include "tools/assetgen/pictures/Details.h"

#include <algorithm>
#include <array>
#include <vector>

namespace content::generator {

namespace {

std::vector<Vec> JaggedPath(Vec from, Vec to, Random& random, float amplitude, int segments) {
  std::vector<Vec> points{from};
  const Vec along = to - from;
  const Vec normal = Normalized({-along.y, along.x});
  for (int i = 1; i < segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    // Halves the jitter near the ends and leaves it full in the middle: with four segments the
    // factors are 0.75, 1 and 0.75. The end points themselves are exact.
    const float taper = 1.0f - std::abs(t * 2.0f - 1.0f) * 0.5f;
    points.push_back(Lerp(from, to, t) + normal * (random.Signed() * amplitude * taper));
  }
  points.push_back(to);
  return points;
}

Shape PathShape(const std::vector<Vec>& points, float radius) {
  std::vector<Shape> pieces;
  for (std::size_t i = 1; i < points.size(); ++i) pieces.push_back(Shape::Capsule(points[i - 1], points[i], radius));
  return UnionOf(pieces);
}

}  // namespace

void DrawLightning(Canvas& canvas, Vec from, Vec to, std::uint64_t seed, Rgba glow, float thickness, int branches) {
  // One generator feeds the main bolt and then each branch, so adding or reordering draws changes
  // the picture for a given seed.
  Random random(seed);
  const float length = Length(to - from);
  // At least five segments means at least six points, so the branch code below has inner points to
  // choose from.
  const int segments = std::max(5, static_cast<int>(length / 12.0f));
  std::vector<std::vector<Vec>> paths{JaggedPath(from, to, random, std::min(length * 0.2f, 30.0f), segments)};
  for (int b = 0; b < branches; ++b) {
    // Fetched again on each pass because the push_back below may move the vector's contents; it
    // must not be used after that call.
    const auto& main = paths.front();
    // Picks an inner point, never an end: six points give indexes 1 to 4.
    const Vec start = main[1 + random.Next() % (main.size() - 2)];
    const Vec direction = Normalized(to - from);
    const Vec side{-direction.y, direction.x};
    const float sign = random.Unit() < 0.5f ? -1.0f : 1.0f;
    const float reach = std::min(length, 160.0f);
    const Vec end =
        start + direction * (reach * random.Range(0.1f, 0.25f)) + side * (sign * reach * random.Range(0.12f, 0.25f));
    paths.push_back(JaggedPath(start, end, random, std::min(length * 0.05f, 12.0f), 4));
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const float scale = i == 0 ? 1.0f : 0.55f;
    const Shape core = PathShape(paths[i], thickness * 0.5f * scale);
    // Wide glow, tight glow and white core go down in that order; branches are scaled to 0.55.
    canvas.Fill(core.Grown(thickness * 2.5f * scale), glow, FillOptions{0.35f, thickness * 4.0f * scale, Blend::Add});
    canvas.Fill(core.Grown(thickness * 0.6f * scale), glow, FillOptions{0.9f, 2.0f, Blend::Normal});
    canvas.Fill(core, WHITE);
  }
}

void DrawSevenSegment(Canvas& canvas, std::string_view text, const Box& box, Rgba on, Rgba off) {
  // Segment bits a..g: top, upper right, lower right, bottom, lower left, upper left, middle.
  static constexpr std::array<unsigned, 10> DIGITS = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  float units = 0.0f;
  for (char c : text) units += c == ':' ? 0.4f : 1.0f;
  // A colon takes 0.4 of a cell, so "00:05" needs 4.4 cells. The lower limit of 1 avoids dividing
  // by zero for empty text.
  const float cell = box.Width() / std::max(units, 1.0f);
  const float height = box.Height();
  const float digitWidth = std::min(cell * 0.78f, height * 0.55f);
  const float thickness = std::max(2.0f, digitWidth * 0.17f);
  float x = box.left;
  for (char c : text) {
    if (c == ':') {
      const float cx = x + cell * 0.2f;
      for (float fy : {0.32f, 0.68f}) canvas.Fill(Shape::Circle({cx, box.top + height * fy}, thickness * 0.6f), on);
      x += cell * 0.4f;
      continue;
    }
    // Characters other than digits, minus and colon keep zero bits: they show only unlit segments
    // but still take a cell.
    unsigned bits = 0;
    if (c >= '0' && c <= '9') bits = DIGITS[static_cast<std::size_t>(c - '0')];
    if (c == '-') bits = 0x40;
    const float left = x + (cell - digitWidth) * 0.5f;
    const float right = left + digitWidth;
    const float top = box.top + thickness * 0.5f;
    const float bottom = box.top + height - thickness * 0.5f;
    const float middle = (top + bottom) * 0.5f;
    const float gap = thickness * 0.35f;
    // The order must match the bit order, since the loop below tests bit s for segment s.
    const std::array<Shape, 7> segments = {
        Shape::Capsule({left + gap, top}, {right - gap, top}, thickness * 0.5f),
        Shape::Capsule({right, top + gap}, {right, middle - gap}, thickness * 0.5f),
        Shape::Capsule({right, middle + gap}, {right, bottom - gap}, thickness * 0.5f),
        Shape::Capsule({left + gap, bottom}, {right - gap, bottom}, thickness * 0.5f),
        Shape::Capsule({left, middle + gap}, {left, bottom - gap}, thickness * 0.5f),
        Shape::Capsule({left, top + gap}, {left, middle - gap}, thickness * 0.5f),
        Shape::Capsule({left + gap, middle}, {right - gap, middle}, thickness * 0.5f),
    };
    for (std::size_t s = 0; s < segments.size(); ++s) {
      const bool lit = (bits >> s) & 1u;
      if (lit) canvas.Fill(segments[s].Grown(thickness * 0.6f), on, FillOptions{0.35f, thickness, Blend::Add});
      canvas.Fill(segments[s], lit ? on : off);
    }
    x += cell;
  }
}

void DrawScrew(Canvas& canvas, Vec center, float radius, Rgba metal) {
  const Shape head = Shape::Circle(center, radius);
  canvas.Fill(head.Grown(1.0f), metal.Shade(-0.6f));
  canvas.Fill(head, Paint::Linear(center - Vec{radius, radius}, center + Vec{radius, radius}, metal.Shade(0.5f),
                                  metal.Shade(-0.3f)));
  canvas.Fill(Shape::Rect(center, {radius * 1.5f, std::max(1.2f, radius * 0.35f)}, 0.5f, 35.0f), metal.Shade(-0.55f));
}

void DrawRidges(Canvas& canvas, const Shape& clip, const Box& area, int count, Rgba color, float opacity) {
  // Also keeps the division below from dividing by zero.
  if (count <= 0) return;
  const float step = area.Height() / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float y = area.top + step * (static_cast<float>(i) + 0.5f);
    // Each groove fills 0.36 of its step, centred in it: a height of 40 with 4 ridges gives
    // grooves 3.6 high every 10 units.
    const Shape groove = Shape::Span(area.left, y - step * 0.18f, area.right, y + step * 0.18f, step * 0.15f);
    canvas.Fill(groove & clip, color, opacity);
  }
}

}  // namespace content::generator

#pragma once
// Draws into a bitmap: filled rectangles, pictures scaled with bilinear filtering (tinted, faded, rotated
// about their centre), textured triangles, and bitmaps placed 1:1 (rendered text). Everything is blended
// source-over with premultiplied alpha and kept inside the clip rectangle. Coordinates are pixels of the
// target, origin top-left, and may be fractional: edges are antialiased by the share of a pixel they cover.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/Bitmap.h"

namespace render {

// A rectangle with fractional edges (pixels, origin top-left).
struct FloatRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// A textured triangle's corner: a target position and the picture's point (its pixels) drawn there.
struct TexturedVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
};

// What an opaque picture drawn later hides, row by row, in target pixels: drawing under it may skip those
// pixels, since they are painted over anyway.
struct Cover {
  int top = 0;
  std::vector<PixelRun> rows;

  PixelRun Row(int y) const {
    const int index = y - top;
    if (index < 0 || index >= static_cast<int>(rows.size())) return {};
    return rows[static_cast<std::size_t>(index)];
  }
  // Pixels hidden, all rows together.
  long Area() const {
    long area = 0;
    for (const PixelRun& run : rows) area += std::max(0, run.right - run.left);
    return area;
  }
};

class Rasterizer {
 public:
  explicit Rasterizer(Bitmap& target);

  // Drawing keeps inside `clip` (and the target); none: the whole target.
  void SetClip(std::optional<PixelRect> clip);
  const PixelRect& Clip() const { return _clip; }

  // Replaces the pixels of `rect` (inside the clip) with an opaque colour, no blending.
  void Clear(const PixelRect& rect, Rgba color);
  void FillRect(const FloatRect& rect, Rgba color);
  // The rectangles filled in order, each with its colour: the pixels FillRect gives for one after another.
  // Where many rows meet the same rectangles and each of them wholly (the sides of a frame), what the
  // fills do to a pixel depends on its column alone: that is worked out once, per column and channel, as a
  // table from the old value to the new (kept for the next call), and those rows are looked up.
  void FillRects(std::span<const FloatRect> rects, std::span<const Rgba> colors);
  // `source` in the picture's pixels; `degrees` turns the picture clockwise about the centre of `target`.
  // The tint multiplies every channel. Samples never reach outside `source`, so the neighbours of a
  // sprite in its sheet do not bleed in.
  void DrawImage(const Bitmap& image, const FloatRect& source, const FloatRect& target, float degrees, Rgba tint);
  // Triangles, three vertices each; samples stay inside `sourceBounds`.
  void DrawTriangles(const Bitmap& image, std::span<const TexturedVertex> vertices, const PixelRect& sourceBounds,
                     Rgba tint);
  // `image` with its top-left corner at (x, y), faded by `alpha`.
  void Blit(const Bitmap& image, int x, int y, float alpha);

  // The pixels, inside the clip, that DrawImage(image, source, target, 0, tint) would replace wholly;
  // `out` empty when none or the tint is not opaque.
  void CoverOf(const Bitmap& image, const FloatRect& source, const FloatRect& target, Rgba tint, Cover& out) const;
  // Until reset with null, Clear and upright pictures leave the pixels of `cover` alone; other drawing
  // ignores it. The cover must outlive its use.
  void SetCover(const Cover* cover) { _cover = cover; }
  // Turned pictures work out eight pixels' places at a time where the processor has AVX2; false makes
  // them go pixel by pixel as elsewhere (tests compare both).
  static void UseWideTurnedRows(bool wide);

 private:
  PixelRun Hidden(int y) const { return _cover != nullptr ? _cover->Row(y) : PixelRun{}; }

  // What a set of fills, each covering a row wholly, does to each column of such a row: per column, four
  // tables (one per channel) of 256 values.
  struct ColumnTables {
    std::vector<FloatRect> rects;
    std::vector<Rgba> colors;
    std::vector<PixelRun> runs;  // the columns the tables are for, left to right
    std::vector<std::uint8_t> tables;
  };
  const ColumnTables& TablesFor(std::span<const FloatRect> rects, std::span<const Rgba> colors);

  Bitmap& _target;
  PixelRect _clip;
  const Cover* _cover = nullptr;
  std::vector<ColumnTables> _tables;
};

}  // namespace render

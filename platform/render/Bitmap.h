#pragma once
// A picture in memory: 8-bit RGBA, premultiplied by alpha, rows top to bottom. Frame buffers, decoded
// images and rendered text are all bitmaps.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace render {

// Whole pixels, origin top-left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  PixelRect Intersect(const PixelRect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(Right(), other.Right());
    const int bottom = std::min(Bottom(), other.Bottom());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

// A run of pixels [left, right) on one row; empty when right <= left.
struct PixelRun {
  int left = 0;
  int right = 0;

  bool Empty() const { return right <= left; }
  PixelRun Intersect(const PixelRun& other) const { return {std::max(left, other.left), std::min(right, other.right)}; }
};

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, premultiplied
  // Every pixel's alpha is 255 (known for decoded pictures; false when unknown).
  bool opaque = false;
  // Of a picture that is not wholly opaque: each row's longest run of pixels of alpha 255, so what such a
  // picture hides (the backdrop under a tile with rounded corners) need not be painted. Empty when unknown.
  std::vector<PixelRun> opaqueRuns;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(std::max(0, w) * std::max(0, h)) * 4) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  PixelRect Bounds() const { return {0, 0, width, height}; }
  std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
  const std::uint8_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
  std::size_t Bytes() const { return pixels.size(); }

  // From straight RGBA rows (a decoder's or a video frame's).
  static Bitmap FromStraight(const std::uint8_t* rgba, int width, int height);
  // Sets `opaque` and `opaqueRuns` from the pixels.
  void CheckOpaque();
  // The pixels of row `y` known to be of alpha 255 (none when not known).
  PixelRun OpaqueRun(int y) const {
    if (opaque) return {0, width};
    if (y < 0 || static_cast<std::size_t>(y) >= opaqueRuns.size()) return {};
    return opaqueRuns[static_cast<std::size_t>(y)];
  }
  // Straight RGBA, as image files hold it.
  std::vector<std::uint8_t> ToStraight() const;
  // A smaller copy, each pixel the average of the area it covers: sharp and free of the shimmer that
  // sampling a big picture sparsely gives.
  Bitmap Reduced(int newWidth, int newHeight) const;
};

}  // namespace render

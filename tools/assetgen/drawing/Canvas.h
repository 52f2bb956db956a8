#pragma once
// The picture being drawn: a premultiplied floating-point RGBA buffer with anti-aliased shape
// filling, layering and resampling. Written out as 8-bit straight RGBA.

#include <cstdint>
#include <vector>

#include "tools/assetgen/drawing/Color.h"
#include "tools/assetgen/drawing/Paint.h"
#include "tools/assetgen/drawing/Shape.h"

namespace content::generator {

enum class Blend { Normal, Add };

struct FillOptions {
  float opacity = 1.0f;
  // Width in pixels of the soft edge; 1 is a crisp anti-aliased edge, more gives glows and shadows.
  float feather = 1.0f;
  Blend blend = Blend::Normal;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba background = TRANSPARENT);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Draws everything `scale` times larger from here on: shapes, paints, feathers and layers keep being
  // given in the picture's design units, so one drawing makes a sharp picture at any size.
  void SetDrawingScale(float scale) { _drawingScale = scale; }

  void Fill(const Shape& shape, const Paint& paint, FillOptions options = {});
  void Fill(const Shape& shape, const Paint& paint, float opacity) { Fill(shape, paint, FillOptions{opacity}); }
  // Paints every pixel (a background).
  void FillAll(const Paint& paint);
  // Draws `layer` with its top-left corner at (x, y), scaled by `scale`.
  void Draw(const Canvas& layer, float x, float y, float scale = 1.0f, FillOptions options = {});

  // A resampled copy (area averaging when shrinking, bilinear when growing).
  Canvas Resized(int width, int height) const;
  // The same picture moved (and shrunk if it must be) so that its visible part sits in the middle of a
  // width x height picture with at least `margin` pixels free on every side.
  Canvas Centered(int width, int height, float margin) const;
  // The box of pixels more than faintly visible; empty for a blank picture.
  Box VisibleBounds() const;
  // Keeps this picture only where `mask` is visible (its alpha times ours).
  void MaskWith(const Canvas& mask);
  // Replaces one pixel; outside the picture nothing happens.
  void SetPixel(int x, int y, Rgba color);
  // Straight (not premultiplied) colour of one pixel.
  Rgba Pixel(int x, int y) const;
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  struct Premultiplied {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  };
  void BlendPixel(Premultiplied& target, Rgba color, float coverage, Blend blend) const;
  Premultiplied Sample(float x, float y) const;

  int _width;
  int _height;
  float _drawingScale = 1.0f;
  std::vector<Premultiplied> _pixels;
};

}  // namespace content::generator

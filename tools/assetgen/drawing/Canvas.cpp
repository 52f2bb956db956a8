/*
 * Paints, layers and resamples a picture held as premultiplied floats, and converts it to 8-bit
 * straight RGBA. Fill, FillAll and Draw end in BlendPixel: Fill derives coverage from a shape's
 * distance, FillAll uses full coverage, and Draw divides a layer's pixels by their alpha first
 * because BlendPixel takes straight colours. Those three apply the drawing scale current at the
 * time of the call, so it has to be set before drawing, while SetPixel, Pixel and MaskWith count
 * real pixels. Resized and Centered build a new canvas and leave this one unchanged.
 */
#include "tools/assetgen/drawing/Canvas.h"

#include <algorithm>
#include <cmath>

namespace content::generator {

namespace {

// Adding 0.5 before the cast rounds to the nearest byte instead of down: 0.5 gives 127.5 + 0.5 =
// 128. The clamp comes first so the cast stays within 0..255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Weights of the source cells that one destination cell covers along one axis.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

// Shrinking 5 cells to 2 gives a ratio of 2.5: the first span starts at cell 0 with weights 0.4,
// 0.4, 0.2 and the second at cell 2 with 0.2, 0.4, 0.4. Dividing by the ratio makes a span's
// weights add up to 1, so averaging keeps the brightness.
std::vector<Span> AreaSpans(int source, int target) {
  std::vector<Span> spans(static_cast<std::size_t>(target));
  const double ratio = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    const double from = i * ratio;
    const double to = (i + 1) * ratio;
    Span& span = spans[static_cast<std::size_t>(i)];
    span.first = static_cast<int>(std::floor(from));
    // The test against `source` stops the last span from reading past the end if rounding puts
    // `to` slightly above the source size.
    for (int s = span.first; s < source && s < to; ++s) {
      const double overlap = std::min<double>(to, s + 1) - std::max<double>(from, s);
      span.weights.push_back(static_cast<float>(overlap / ratio));
    }
  }
  return spans;
}

}  // namespace

// Sizes below 1 become 1, so there is at least one pixel and the clamps in Pixel have a valid
// range. The buffer size uses the corrected members, which are declared before _pixels and
// therefore already set.
Canvas::Canvas(int width, int height, Rgba background)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height),
              Premultiplied{background.r * background.a, background.g * background.a, background.b * background.a,
                            background.a}) {}

// `color` is straight and `target` premultiplied, so the colour is multiplied by its effective
// alpha here and callers must not do it themselves.
void Canvas::BlendPixel(Premultiplied& target, Rgba color, float coverage, Blend blend) const {
  const float alpha = color.a * coverage;
  if (alpha <= 0.0f) return;
  if (blend == Blend::Add) {
    // Light adds up; on a transparent picture the glow itself becomes as opaque as it is bright.
    target.r = std::min(target.r + color.r * alpha, 1.0f);
    target.g = std::min(target.g + color.g * alpha, 1.0f);
    target.b = std::min(target.b + color.b * alpha, 1.0f);
    // Taking the larger value keeps the channels no greater than alpha, so dividing by alpha later
    // gives a straight colour within 0..1.
    target.a = std::max(alpha + target.a * (1.0f - alpha), std::max({target.r, target.g, target.b}));
    return;
  }
  // Source-over blending: white at alpha 0.5 on opaque black keeps 0.5 of the target, giving
  // channels of 0.5 and an alpha of 0.5 + 0.5 = 1.
  const float keep = 1.0f - alpha;
  target.r = color.r * alpha + target.r * keep;
  target.g = color.g * alpha + target.g * keep;
  target.b = color.b * alpha + target.b * keep;
  target.a = alpha + target.a * keep;
}

// Scales the shape into pixels once, then walks its clipped bounds in blocks so that most distance
// evaluations away from the edge can be skipped.
void Canvas::Fill(const Shape& designShape, const Paint& paint, FillOptions options) {
  const float k = _drawingScale;
  const float unscale = 1.0f / k;
  const Shape shape = k == 1.0f ? designShape : designShape.Scaled(k, {0.0f, 0.0f});
  // The lower limit keeps the division by `feather` below defined when the caller asks for a
  // feather of 0.
  const float feather = std::max(options.feather * k, 1e-3f);
  const Box box = shape.Bounds().Grown(feather + 1.0f);
  // Shape::None has an inverted box that is still empty after growing. It must leave here, before
  // its huge limits are cast to int.
  if (box.Empty()) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(box.left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.top)));
  const int x1 = std::min(_width, static_cast<int>(std::ceil(box.right)));
  const int y1 = std::min(_height, static_cast<int>(std::ceil(box.bottom)));
  // The distance changes by at most one per pixel moved, so one look at the middle of a block tells
  // whether the whole block lies clear inside or outside the edge. The reach is taken a little wider
  // than the block's half diagonal because some shapes only approximate their distance.
  constexpr int BLOCK = 8;
  // About 7.35 pixels, against a half diagonal of about 5.66 for a full block.
  constexpr float REACH = BLOCK * 0.7072f * 1.3f;
  for (int by = y0; by < y1; by += BLOCK) {
    for (int bx = x0; bx < x1; bx += BLOCK) {
      const int ex = std::min(bx + BLOCK, x1);
      const int ey = std::min(by + BLOCK, y1);
      const float middle = shape.Distance({(static_cast<float>(bx) + static_cast<float>(ex)) * 0.5f,
                                           (static_cast<float>(by) + static_cast<float>(ey)) * 0.5f});
      // Coverage reaches 0 at half a feather outside the edge, so a block entirely beyond that has
      // nothing to paint.
      if (middle - REACH >= feather * 0.5f) continue;
      // Half a feather inside the edge the coverage is already 1, so these pixels need no distance
      // of their own.
      const bool inside = middle + REACH <= -feather * 0.5f;
      for (int y = by; y < ey; ++y) {
        for (int x = bx; x < ex; ++x) {
          const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          // The soft edge is centred on the outline: with a feather of 1, a pixel centre on the
          // edge gets 0.5 and one lying 0.25 inside gets 0.75.
          const float coverage =
              (inside ? 1.0f : std::clamp(0.5f - shape.Distance(p) / feather, 0.0f, 1.0f)) * options.opacity;
          if (coverage <= 0.0f) continue;
          // Paints stay in design units, so the pixel centre is scaled back before the colour is
          // looked up.
          BlendPixel(_pixels[static_cast<std::size_t>(y) * _width + x], paint.At(p * unscale), coverage, options.blend);
        }
      }
    }
  }
}

// Blends over what is already there, so a translucent paint tints the picture instead of replacing
// it.
void Canvas::FillAll(const Paint& paint) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      BlendPixel(_pixels[static_cast<std::size_t>(y) * _width + x], paint.At(p * (1.0f / _drawingScale)), 1.0f,
                 Blend::Normal);
    }
  }
}

// Pixel centres lie at half coordinates: x = 2.5 reads column 2 alone, x = 3.0 mixes columns 2 and
// 3 equally. Mixing premultiplied values keeps the colour of transparent pixels from bleeding in.
Canvas::Premultiplied Canvas::Sample(float x, float y) const {
  // Bilinear between pixel centres; outside the picture is transparent.
  const float fx = x - 0.5f;
  const float fy = y - 0.5f;
  const int ix = static_cast<int>(std::floor(fx));
  const int iy = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(ix);
  const float ty = fy - static_cast<float>(iy);
  Premultiplied result;
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const int sx = ix + dx;
      const int sy = iy + dy;
      if (sx < 0 || sy < 0 || sx >= _width || sy >= _height) continue;
      const float w = (dx ? tx : 1.0f - tx) * (dy ? ty : 1.0f - ty);
      const Premultiplied& p = _pixels[static_cast<std::size_t>(sy) * _width + sx];
      result.r += p.r * w;
      result.g += p.g * w;
      result.b += p.b * w;
      result.a += p.a * w;
    }
  }
  return result;
}

// A layer's pixels count as design units of this canvas, so position and scale are both multiplied
// by the drawing scale. The layer is shrunk first if needed, then copied directly or sampled
// bilinearly.
void Canvas::Draw(const Canvas& layer, float x, float y, float scale, FillOptions options) {
  x *= _drawingScale;
  y *= _drawingScale;
  scale *= _drawingScale;
  const Canvas* source = &layer;
  Canvas shrunk(1, 1);
  if (scale < 0.75f) {
    // Bilinear sampling alone would alias when shrinking a lot.
    shrunk = layer.Resized(std::max(1, static_cast<int>(std::lround(layer._width * scale))),
                           std::max(1, static_cast<int>(std::lround(layer._height * scale))));
    source = &shrunk;
    // The copy already has its final size, so from here on only its position matters. At a
    // fractional position it still goes through the bilinear path.
    scale = 1.0f;
  }
  if (scale == 1.0f && x == std::floor(x) && y == std::floor(y)) {
    // Whole-pixel placement: pixels map one to one, no resampling needed.
    const int ox = static_cast<int>(x);
    const int oy = static_cast<int>(y);
    // Starting at -oy skips the rows above this canvas: with oy = -3 the first row read is 3. The
    // columns are clipped in the same way.
    for (int sy = std::max(0, -oy); sy < source->_height && sy + oy < _height; ++sy) {
      for (int sx = std::max(0, -ox); sx < source->_width && sx + ox < _width; ++sx) {
        const Premultiplied& p = source->_pixels[static_cast<std::size_t>(sy) * source->_width + sx];
        // Skipping empty pixels also protects the division by alpha on the next line.
        if (p.a <= 0.0f) continue;
        const Rgba straight{p.r / p.a, p.g / p.a, p.b / p.a, std::min(p.a, 1.0f)};
        BlendPixel(_pixels[static_cast<std::size_t>(sy + oy) * _width + sx + ox], straight, options.opacity,
                   options.blend);
      }
    }
    return;
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(y)));
  const int x1 = std::min(_width, static_cast<int>(std::ceil(x + source->_width * scale)));
  const int y1 = std::min(_height, static_cast<int>(std::ceil(y + source->_height * scale)));
  for (int ty = y0; ty < y1; ++ty) {
    for (int tx = x0; tx < x1; ++tx) {
      // Maps a destination pixel centre back into the layer: with x = 10 and scale 2, column 13
      // reads (13.5 - 10) / 2 = 1.75.
      const Premultiplied p =
          source->Sample((static_cast<float>(tx) + 0.5f - x) / scale, (static_cast<float>(ty) + 0.5f - y) / scale);
      if (p.a <= 0.0f) continue;
      const Rgba straight{p.r / p.a, p.g / p.a, p.b / p.a, std::min(p.a, 1.0f)};
      BlendPixel(_pixels[static_cast<std::size_t>(ty) * _width + tx], straight, options.opacity, options.blend);
    }
  }
}

// Area averaging needs both sides to shrink or stay equal; if either one grows, the whole picture
// is sampled bilinearly. Loops use the result's own size because the constructor may have raised
// it to 1.
Canvas Canvas::Resized(int width, int height) const {
  Canvas result(width, height);
  if (width <= _width && height <= _height) {
    const auto columns = AreaSpans(_width, result._width);
    const auto rows = AreaSpans(_height, result._height);
    for (int y = 0; y < result._height; ++y) {
      const Span& row = rows[static_cast<std::size_t>(y)];
      for (int x = 0; x < result._width; ++x) {
        const Span& column = columns[static_cast<std::size_t>(x)];
        Premultiplied sum;
        for (std::size_t j = 0; j < row.weights.size(); ++j) {
          for (std::size_t i = 0; i < column.weights.size(); ++i) {
            // Row and column weights each add up to 1, so their products do too over the covered
            // rectangle, and a plain area keeps its exact colour apart from rounding.
            const float w = row.weights[j] * column.weights[i];
            const Premultiplied& p = _pixels[static_cast<std::size_t>(row.first + static_cast<int>(j)) * _width +
                                             column.first + static_cast<int>(i)];
            sum.r += p.r * w;
            sum.g += p.g * w;
            sum.b += p.b * w;
            sum.a += p.a * w;
          }
        }
        result._pixels[static_cast<std::size_t>(y) * result._width + x] = sum;
      }
    }
    return result;
  }
  const float sx = static_cast<float>(_width) / static_cast<float>(result._width);
  const float sy = static_cast<float>(_height) / static_cast<float>(result._height);
  for (int y = 0; y < result._height; ++y) {
    for (int x = 0; x < result._width; ++x) {
      result._pixels[static_cast<std::size_t>(y) * result._width + x] =
          Sample((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy);
    }
  }
  return result;
}

// Including both corners makes the box cover whole pixels: a lone pixel at (3, 4) gives 3..4 by
// 4..5 and is not empty.
Box Canvas::VisibleBounds() const {
  Box box;
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      if (_pixels[static_cast<std::size_t>(y) * _width + x].a > 0.02f) {
        box.Include({static_cast<float>(x), static_cast<float>(y)});
        box.Include({static_cast<float>(x + 1), static_cast<float>(y + 1)});
      }
    }
  }
  return box;
}

Canvas Canvas::Centered(int width, int height, float margin) const {
  Canvas result(width, height);
  const Box visible = VisibleBounds();
  // A blank picture has an inverted box whose size and centre mean nothing, so the transparent
  // result is returned before they are used.
  if (visible.Empty()) return result;
  const float roomX = static_cast<float>(width) - 2.0f * margin;
  const float roomY = static_cast<float>(height) - 2.0f * margin;
  // The 1 in the list prevents enlarging. A visible part of 200 x 100 in a 120 x 120 picture with
  // margin 10 has room for 100, so the scale is 0.5.
  const float scale = std::min({1.0f, roomX / visible.Width(), roomY / visible.Height()});
  // Whole-pixel offsets at scale 1 keep the picture exactly as drawn.
  float x = static_cast<float>(width) * 0.5f - visible.Center().x * scale;
  float y = static_cast<float>(height) * 0.5f - visible.Center().y * scale;
  if (scale == 1.0f) {
    // Whole offsets let Draw take its pixel-to-pixel path, at the price of being up to half a
    // pixel off centre.
    x = std::round(x);
    y = std::round(y);
  }
  result.Draw(*this, x, y, scale);
  return result;
}

// The two pictures are aligned at their top-left corners, and whatever lies beyond a smaller mask
// is cleared. Scaling the colour channels along with alpha keeps the pixels premultiplied.
void Canvas::MaskWith(const Canvas& mask) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const float coverage =
          x < mask._width && y < mask._height ? mask._pixels[static_cast<std::size_t>(y) * mask._width + x].a : 0.0f;
      Premultiplied& p = _pixels[static_cast<std::size_t>(y) * _width + x];
      p.r *= coverage;
      p.g *= coverage;
      p.b *= coverage;
      p.a *= coverage;
    }
  }
}

// Overwrites without blending, so a transparent colour erases the pixel.
void Canvas::SetPixel(int x, int y, Rgba color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  _pixels[static_cast<std::size_t>(y) * _width + x] = {color.r * color.a, color.g * color.a, color.b * color.a,
                                                       color.a};
}

// Unlike SetPixel, coordinates outside are clamped to the nearest border pixel. Zero alpha returns
// early because the colour cannot be recovered by dividing.
Rgba Canvas::Pixel(int x, int y) const {
  const Premultiplied& p =
      _pixels[static_cast<std::size_t>(std::clamp(y, 0, _height - 1)) * _width + std::clamp(x, 0, _width - 1)];
  if (p.a <= 0.0f) return TRANSPARENT;
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Rows follow each other from the top without padding, four bytes per pixel, which is the layout
// WrapPixels describes to SDL. Fully transparent pixels come out as four zeros.
std::vector<std::uint8_t> Canvas::ToRgba8() const {
  std::vector<std::uint8_t> bytes(_pixels.size() * 4);
  for (std::size_t i = 0; i < _pixels.size(); ++i) {
    const Premultiplied& p = _pixels[i];
    const float a = std::clamp(p.a, 0.0f, 1.0f);
    bytes[i * 4 + 0] = a > 0.0f ? ToByte(p.r / a) : 0;
    bytes[i * 4 + 1] = a > 0.0f ? ToByte(p.g / a) : 0;
    bytes[i * 4 + 2] = a > 0.0f ? ToByte(p.b / a) : 0;
    bytes[i * 4 + 3] = ToByte(a);
  }
  return bytes;
}

}  // namespace content::generator

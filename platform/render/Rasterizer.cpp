#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {
namespace {

// A premultiplied colour as four 0..255 floats.
struct Premultiplied {
  float r, g, b, a;
};

Premultiplied Premultiply(Rgba color) {
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  return {std::clamp(color.r, 0.0f, 1.0f) * a * 255.0f, std::clamp(color.g, 0.0f, 1.0f) * a * 255.0f,
          std::clamp(color.b, 0.0f, 1.0f) * a * 255.0f, a * 255.0f};
}

// Source-over for one pixel; `source` premultiplied, 0..255.
inline void Blend(std::uint8_t* pixel, float r, float g, float b, float a) {
  const float keep = 1.0f - a / 255.0f;
  pixel[0] = static_cast<std::uint8_t>(std::min(255.0f, r + pixel[0] * keep + 0.5f));
  pixel[1] = static_cast<std::uint8_t>(std::min(255.0f, g + pixel[1] * keep + 0.5f));
  pixel[2] = static_cast<std::uint8_t>(std::min(255.0f, b + pixel[2] * keep + 0.5f));
  pixel[3] = static_cast<std::uint8_t>(std::min(255.0f, a + pixel[3] * keep + 0.5f));
}

// How much of the pixel [p, p + 1) lies inside [low, high).
inline float Coverage(float p, float low, float high) {
  return std::clamp(std::min(high, p + 1.0f) - std::max(low, p), 0.0f, 1.0f);
}

// The picture at (x, y) in its pixel space (pixel centres at +0.5), bilinear, clamped to `bounds`.
inline void Sample(const Bitmap& image, float x, float y, const PixelRect& bounds, float out[4]) {
  const float fx = std::clamp(x - 0.5f, static_cast<float>(bounds.x), static_cast<float>(bounds.Right() - 1));
  const float fy = std::clamp(y - 0.5f, static_cast<float>(bounds.y), static_cast<float>(bounds.Bottom() - 1));
  const int x0 = static_cast<int>(fx);
  const int y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, bounds.Right() - 1);
  const int y1 = std::min(y0 + 1, bounds.Bottom() - 1);
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const std::uint8_t* a = image.Row(y0) + x0 * 4;
  const std::uint8_t* b = image.Row(y0) + x1 * 4;
  const std::uint8_t* c = image.Row(y1) + x0 * 4;
  const std::uint8_t* d = image.Row(y1) + x1 * 4;
  for (int i = 0; i < 4; ++i) {
    const float top = a[i] + (b[i] - a[i]) * tx;
    const float bottom = c[i] + (d[i] - c[i]) * tx;
    out[i] = top + (bottom - top) * ty;
  }
}

PixelRect ImageBounds(const Bitmap& image, const FloatRect& source) {
  const int left = std::clamp(static_cast<int>(std::floor(source.x)), 0, image.width);
  const int top = std::clamp(static_cast<int>(std::floor(source.y)), 0, image.height);
  const int right = std::clamp(static_cast<int>(std::ceil(source.x + source.width)), left, image.width);
  const int bottom = std::clamp(static_cast<int>(std::ceil(source.y + source.height)), top, image.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

Rasterizer::Rasterizer(Bitmap& target) : _target(target), _clip(target.Bounds()) {}

void Rasterizer::SetClip(std::optional<PixelRect> clip) {
  _clip = clip ? clip->Intersect(_target.Bounds()) : _target.Bounds();
}

void Rasterizer::Clear(const PixelRect& rect, Rgba color) {
  const PixelRect area = rect.Intersect(_clip);
  if (area.Empty()) return;
  color.a = 1.0f;
  const Premultiplied p = Premultiply(color);
  const std::uint8_t value[4] = {static_cast<std::uint8_t>(p.r + 0.5f), static_cast<std::uint8_t>(p.g + 0.5f),
                                 static_cast<std::uint8_t>(p.b + 0.5f), 255};
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::uint8_t* pixel = _target.Row(y) + area.x * 4;
    for (int x = 0; x < area.width; ++x, pixel += 4) std::copy(value, value + 4, pixel);
  }
}

void Rasterizer::FillRect(const FloatRect& rect, Rgba color) {
  if (rect.width <= 0 || rect.height <= 0 || color.a <= 0.0f) return;
  const PixelRect reach{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                        static_cast<int>(std::ceil(rect.x + rect.width)) - static_cast<int>(std::floor(rect.x)),
                        static_cast<int>(std::ceil(rect.y + rect.height)) - static_cast<int>(std::floor(rect.y))};
  const PixelRect area = reach.Intersect(_clip);
  if (area.Empty()) return;
  const Premultiplied p = Premultiply(color);
  for (int y = area.y; y < area.Bottom(); ++y) {
    const float cy = Coverage(static_cast<float>(y), rect.y, rect.y + rect.height);
    std::uint8_t* pixel = _target.Row(y) + area.x * 4;
    for (int x = area.x; x < area.Right(); ++x, pixel += 4) {
      const float c = cy * Coverage(static_cast<float>(x), rect.x, rect.x + rect.width);
      if (c > 0.0f) Blend(pixel, p.r * c, p.g * c, p.b * c, p.a * c);
    }
  }
}

void Rasterizer::DrawImage(const Bitmap& image, const FloatRect& source, const FloatRect& target, float degrees,
                           Rgba tint) {
  if (image.Empty() || target.width <= 0 || target.height <= 0 || source.width <= 0 || source.height <= 0) return;
  if (tint.a <= 0.0f) return;
  const PixelRect bounds = ImageBounds(image, source);
  if (bounds.Empty()) return;
  const float halfW = target.width / 2;
  const float halfH = target.height / 2;
  const float cx = target.x + halfW;
  const float cy = target.y + halfH;
  const float radians = degrees * 3.14159265358979f / 180.0f;
  const float cosA = std::cos(radians);
  const float sinA = std::sin(radians);
  // The turned rectangle's reach on the target.
  const float extentX = std::abs(halfW * cosA) + std::abs(halfH * sinA);
  const float extentY = std::abs(halfW * sinA) + std::abs(halfH * cosA);
  const int left = static_cast<int>(std::floor(cx - extentX));
  const int top = static_cast<int>(std::floor(cy - extentY));
  const PixelRect reach{left, top, static_cast<int>(std::ceil(cx + extentX)) - left,
                        static_cast<int>(std::ceil(cy + extentY)) - top};
  const PixelRect area = reach.Intersect(_clip);
  if (area.Empty()) return;
  const Premultiplied t = Premultiply(tint);
  const float tr = t.r / 255.0f, tg = t.g / 255.0f, tb = t.b / 255.0f, ta = t.a / 255.0f;
  const float scaleX = source.width / target.width;
  const float scaleY = source.height / target.height;
  const bool turned = std::abs(sinA) > 1e-6f;
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::uint8_t* pixel = _target.Row(y) + area.x * 4;
    const float dy = static_cast<float>(y) + 0.5f - cy;
    for (int x = area.x; x < area.Right(); ++x, pixel += 4) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      // Into the picture's own frame: turn back by the angle.
      const float lx = turned ? dx * cosA + dy * sinA : dx * cosA;
      const float ly = turned ? -dx * sinA + dy * cosA : dy * cosA;
      // The share of the pixel inside each pair of edges.
      float coverage;
      if (turned) {
        coverage = std::clamp(halfW - std::abs(lx) + 0.5f, 0.0f, 1.0f) * std::clamp(halfH - std::abs(ly) + 0.5f, 0.0f, 1.0f);
      } else {
        coverage = Coverage(static_cast<float>(x), target.x, target.x + target.width) *
                   Coverage(static_cast<float>(y), target.y, target.y + target.height);
      }
      if (coverage <= 0.0f) continue;
      const float u = source.x + (lx + halfW) * scaleX;
      const float v = source.y + (ly + halfH) * scaleY;
      float s[4];
      Sample(image, u, v, bounds, s);
      const float k = coverage;
      const float a = s[3] * ta * k;
      if (a <= 0.0f) continue;
      Blend(pixel, s[0] * tr * k, s[1] * tg * k, s[2] * tb * k, a);
    }
  }
}

void Rasterizer::DrawTriangles(const Bitmap& image, std::span<const TexturedVertex> vertices,
                               const PixelRect& sourceBounds, Rgba tint) {
  const PixelRect bounds = sourceBounds.Intersect(image.Bounds());
  if (bounds.Empty() || tint.a <= 0.0f) return;
  const Premultiplied t = Premultiply(tint);
  const float tr = t.r / 255.0f, tg = t.g / 255.0f, tb = t.b / 255.0f, ta = t.a / 255.0f;
  for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const TexturedVertex& a = vertices[i];
    const TexturedVertex& b = vertices[i + 1];
    const TexturedVertex& c = vertices[i + 2];
    const float area2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area2) < 1e-6f) continue;
    const int left = static_cast<int>(std::floor(std::min({a.x, b.x, c.x})));
    const int top = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
    const int right = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})));
    const int bottom = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
    const PixelRect area = PixelRect{left, top, right - left, bottom - top}.Intersect(_clip);
    for (int y = area.y; y < area.Bottom(); ++y) {
      std::uint8_t* pixel = _target.Row(y) + area.x * 4;
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = area.x; x < area.Right(); ++x, pixel += 4) {
        const float px = static_cast<float>(x) + 0.5f;
        // Barycentric weights; a pixel centre on a shared edge belongs to one triangle only.
        const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area2;
        const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area2;
        const float w2 = 1.0f - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 <= 0) continue;
        float s[4];
        Sample(image, w0 * a.u + w1 * b.u + w2 * c.u, w0 * a.v + w1 * b.v + w2 * c.v, bounds, s);
        const float alpha = s[3] * ta;
        if (alpha <= 0.0f) continue;
        Blend(pixel, s[0] * tr, s[1] * tg, s[2] * tb, alpha);
      }
    }
  }
}

void Rasterizer::Blit(const Bitmap& image, int x, int y, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha <= 0.0f || image.Empty()) return;
  const PixelRect area = PixelRect{x, y, image.width, image.height}.Intersect(_clip);
  for (int row = area.y; row < area.Bottom(); ++row) {
    const std::uint8_t* source = image.Row(row - y) + (area.x - x) * 4;
    std::uint8_t* pixel = _target.Row(row) + area.x * 4;
    for (int column = 0; column < area.width; ++column, source += 4, pixel += 4) {
      if (source[3] == 0) continue;
      Blend(pixel, source[0] * alpha, source[1] * alpha, source[2] * alpha, source[3] * alpha);
    }
  }
}

}  // namespace render

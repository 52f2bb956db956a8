/*
 * Supplies the vector arithmetic and boxes that shapes, paints and the canvas share. A default Box
 * is inverted, so it can be built up with Include or United without a special first case. Empty
 * must be checked before a box's centre or size is used.
 */
#pragma once
// Points and boxes in pixel space of the generated pictures (y grows downwards).

#include <algorithm>
#include <cmath>
#include <limits>

namespace content::generator {

struct Vec {
  float x = 0.0f;
  float y = 0.0f;

  Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
  Vec operator*(float s) const { return {x * s, y * s}; }
  Vec operator/(float s) const { return {x / s, y / s}; }
  Vec operator-() const { return {-x, -y}; }
};

inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
// Positive when `b` is clockwise from `a` on screen: (1, 0) and (0, 1), right and down, give 1.
inline float Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec v) { return std::sqrt(Dot(v, v)); }
// A zero vector stays zero instead of being divided by its length.
inline Vec Normalized(Vec v) {
  const float length = Length(v);
  return length > 0.0f ? v / length : Vec{};
}
// `t` is not clamped, so values outside 0..1 continue past the ends.
inline Vec Lerp(Vec a, Vec b, float t) { return a + (b - a) * t; }

inline constexpr float PI = 3.14159265358979f;
inline float Radians(float degrees) { return degrees * PI / 180.0f; }

// Rotates `p` around `pivot` by `degrees` (clockwise on screen, since y points down).
inline Vec Rotate(Vec p, Vec pivot, float degrees) {
  const float c = std::cos(Radians(degrees));
  const float s = std::sin(Radians(degrees));
  const Vec d = p - pivot;
  // Turning (1, 0) around the origin by 90 degrees gives (0, 1), which points down.
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

struct Box {
  // Starting at the opposite extremes makes the first included point become all four sides.
  float left = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::lowest();

  static Box Around(Vec center, Vec halfSize) {
    return {center.x - halfSize.x, center.y - halfSize.y, center.x + halfSize.x, center.y + halfSize.y};
  }
  // A box without width or height counts as empty too, such as one built from a single point.
  bool Empty() const { return right <= left || bottom <= top; }
  Box Grown(float d) const { return {left - d, top - d, right + d, bottom + d}; }
  Box United(const Box& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  // Boxes that do not overlap give an inverted result, which Empty reports.
  Box Intersected(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  void Include(Vec p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  Vec Center() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

}  // namespace content::generator

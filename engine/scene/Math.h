/*
 * Plain aggregates whose vector arithmetic works component by component and returns a new value,
 * leaving both operands unchanged.
 */
#pragma once
// Small value types for placement: two- and three-component vectors and an RGBA colour.

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  // Exact float comparison: values that differ only by rounding are unequal, and a NaN component
  // makes a vector unequal to itself.
  friend bool operator==(const Vec2&, const Vec2&) = default;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

struct Color {
  // Unset channels default to 1, so Color{0, 0} is {0, 0, 1, 1}; nothing here clamps them.
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine

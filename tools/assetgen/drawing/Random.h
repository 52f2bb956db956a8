#pragma once
// A small seeded random source whose sequence is the same on every machine and library, unlike
// the standard distributions; the generated files must come out byte for byte the same each run.

#include <cstdint>

namespace content::generator {

class Random {
 public:
  explicit Random(std::uint64_t seed) : _state(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Unit(); }
  // Uniform in [-1, 1).
  float Signed() { return Unit() * 2.0f - 1.0f; }

 private:
  std::uint64_t _state;
};

}  // namespace content::generator

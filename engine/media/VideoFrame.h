#pragma once
// One decoded picture of a video, converted to straight RGBA (4 bytes a pixel, rows top to bottom), with
// its time in seconds from the start of the clip.

#include <cstdint>
#include <vector>

namespace engine {

struct VideoFrame {
  int width = 0;
  int height = 0;
  double timeSeconds = 0.0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

}  // namespace engine

#pragma once
// What a VP9 packet holds before a decoder sees it: its frames (a superframe's index lists several) and
// the picture size each frame's header declares. The video module checks those sizes against its limits
// before libvpx allocates anything for them, and hands libvpx each packet with an index that names
// exactly the bytes of its frames: without one, libvpx decodes whatever follows a frame's data as one
// more frame, whose size nobody would have checked.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Vp9Packet {
 public:
  struct Frame {
    std::size_t offset = 0;
    std::size_t size = 0;
    int profile = 0;
    bool showExisting = false;  // shows a decoded frame again: no picture data, no size of its own
    bool keyFrame = false;
    bool shown = false;
    // The size the header declares; 0 x 0 when the frame takes a reference frame's size.
    int width = 0;
    int height = 0;
  };

  // Splits `packet` into its frames and reads each one's header up to its size. False with `error` set
  // when the packet is empty, its index does not fit or a header is cut short or malformed.
  static bool Read(std::span<const std::uint8_t> packet, std::vector<Frame>& frames, std::string& error);
  // True when `packet` ends in a superframe index (the decoder then decodes exactly the frames it lists).
  static bool HasIndex(std::span<const std::uint8_t> packet);
  // Appends an index naming one frame: the packet's first `frameSize` bytes.
  static void AppendIndex(std::vector<std::uint8_t>& packet, std::size_t frameSize);
};

}  // namespace engine

#pragma once
// The picture a video player draws into and a raw image shows: the newest uploaded frame in RGBA, a
// version that changes with every upload (so a renderer re-uploads only new frames), and the size in
// pixels the picture is shown at, which the player converts to. Used on the main thread only, except
// the display size, which the decode thread reads.

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/media/VideoFrame.h"

namespace engine {

class VideoTexture {
 public:
  int Width() const { return _frame.width; }
  int Height() const { return _frame.height; }
  bool Empty() const { return _frame.Empty(); }
  const VideoFrame& Frame() const { return _frame; }
  std::uint64_t Version() const { return _version; }

  // Takes `frame`'s pixels and hands back the previous buffer in it, so buffers are reused, not made.
  void Upload(VideoFrame& frame) {
    std::swap(_frame, frame);
    ++_version;
  }
  // The newest frame's pixels, lent to a painter that draws them where they are: it moves them out and
  // puts them back before anything else touches the texture, so no copy of a frame is kept beside it.
  std::vector<std::uint8_t>& Pixels() { return _frame.rgba; }
  void Clear() {
    _frame = {};
    ++_version;
  }

  // The size the picture is drawn at on screen; 0 x 0 until a renderer says. Set by the renderer.
  void SetDisplaySize(int width, int height) { _displaySize.store(Pack(width, height), std::memory_order_relaxed); }
  std::pair<int, int> DisplaySize() const {
    std::uint64_t packed = _displaySize.load(std::memory_order_relaxed);
    return {static_cast<int>(packed >> 32), static_cast<int>(packed & 0xffffffffu)};
  }

 private:
  static std::uint64_t Pack(int width, int height) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(width > 0 ? width : 0)) << 32) |
           static_cast<std::uint32_t>(height > 0 ? height : 0);
  }

  VideoFrame _frame;
  std::uint64_t _version = 0;
  std::atomic<std::uint64_t> _displaySize{0};
};

}  // namespace engine

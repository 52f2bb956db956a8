#pragma once
// Decoded pictures by file, and sprites by file and rectangle, each kept at the size it is shown: a use
// asks for the pixels it covers, and a picture is decoded at the largest scale any use has asked for (never
// above its own size). A sprite is decoded alone, only its part of the sheet. Decoding can
// run on a worker thread (the window) or at once (screenshots). The cache holds at most a byte budget;
// beyond it, pictures not used in the last frame are let go, those unused longest first. A picture that
// has come back after being off screen (an effect that shows its frames in turn, a crackling arc) stays
// for `keepSweeps` frames after its last use (KEEP_SWEEPS unless told) whatever the budget, instead of
// being decoded again each time it comes round.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/render/Bitmap.h"

namespace render {

class ImageCache {
 public:
  struct Picture {
    std::shared_ptr<const Bitmap> bitmap;  // null while it is decoded, or when it cannot be
    float scale = 1.0f;                    // bitmap pixels per file pixel
    // Where the bitmap's top-left pixel lies in the whole picture at `scale` (a sprite's part of its sheet).
    int originX = 0;
    int originY = 0;
    int fileWidth = 0;
    int fileHeight = 0;
    std::string error;  // why the file gives no picture
  };

  // Two seconds of painting at 60 frames a second.
  static constexpr std::uint64_t KEEP_SWEEPS = 120;

  // `background`: decode on a worker thread; Request then answers without pixels until they arrive.
  // `keepSweeps`: 0 keeps only what the last frame used (a cache shared by one-frame screenshots).
  ImageCache(std::size_t byteBudget, bool background, std::uint64_t keepSweeps = KEEP_SWEEPS);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The picture of `file` for a use that shows `region` of it (file pixels; none: all of it) over
  // `shownWidth` x `shownHeight` target pixels. A copy: the worker may replace the pixels meanwhile.
  Picture Request(const std::string& file, const std::optional<PixelRect>& region, float shownWidth, float shownHeight);
  // Marks the picture of `file` (its `region`, as Request was asked), when held, as in use this frame
  // without asking for pixels (a picture on screen outside the pixels being repainted).
  void Touch(const std::string& file, const std::optional<PixelRect>& region);
  // Whether pictures arrived from the worker since the last call (the screen should be drawn again).
  bool TakeArrivals();
  // Ends a painted frame: over the budget, the pictures not used in it are let go (those that came back
  // after a gap only once unused for `keepSweeps` frames), those unused longest first (the screen the
  // user came from, usually home, is kept as long as there is room).
  void Sweep();
  // A frame of the app went by, painted or not. Once this is called, the keep of pictures that came back
  // counts these frames rather than sweeps: on a still screen few frames are painted, and the pictures of
  // a view the user has left would otherwise outstay it by many seconds.
  void FramePassed();
  // Waits until the worker has nothing left to decode.
  void Drain();

  std::size_t Bytes() const;
  // Pictures held or being decoded.
  std::size_t Count() const;
  // Pictures decoded so far (each size of each file counts once).
  std::uint64_t Decodes() const;

 private:
  // What a picture is known by: its file, and a sprite's rectangle of it (none: the whole file). Looked up
  // by a view of the two, so asking for a picture allocates nothing.
  struct Key {
    std::string file;
    std::optional<PixelRect> region;
  };
  struct KeyView {
    std::string_view file;
    const std::optional<PixelRect>* region;
  };
  struct KeyOrder {
    using is_transparent = void;
    static auto Tie(const KeyView& key) {
      const PixelRect rect = key.region->value_or(PixelRect{});
      return std::make_tuple(key.file, key.region->has_value(), rect.x, rect.y, rect.width, rect.height);
    }
    static auto Tie(const Key& key) { return Tie(KeyView{key.file, &key.region}); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Tie(a) < Tie(b);
    }
  };
  struct Entry {
    Picture picture;
    float wantedScale = 0.0f;  // the largest asked for
    bool queued = false;
    std::uint64_t lastUsed = 0;   // the sweep count when it was last asked for
    bool returns = false;         // used again after a sweep without it: kept for the keep window
    std::uint64_t lastFrame = 0;  // the frame (KeepClock) when it was last asked for
  };
  // Notes a use in this sweep.
  void Use(Entry& entry) {
    if (entry.lastUsed + 1 < _sweeps) entry.returns = true;
    entry.lastUsed = _sweeps;
    entry.lastFrame = KeepClock();
  }
  // What the keep window counts: frames once FramePassed is called, sweeps until then.
  std::uint64_t KeepClock() const { return _framesCounted ? _frames : _sweeps; }
  // Decodes the entry under `key` at `scale`.
  void Decode(const Key& key, float scale);
  void Work();

  const std::size_t _budget;
  const bool _background;
  const std::uint64_t _keep;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::map<Key, Entry, KeyOrder> _entries;
  std::map<std::string, std::pair<int, int>> _sizes;  // each file's size, read from its header once
  std::deque<std::pair<Key, float>> _queue;
  int _busy = 0;
  std::uint64_t _sweeps = 0;
  std::uint64_t _frames = 0;
  bool _framesCounted = false;
  std::vector<std::map<Key, Entry, KeyOrder>::iterator> _unused;
  std::uint64_t _decodes = 0;
  bool _arrived = false;
  bool _stop = false;
  std::thread _worker;
};

}  // namespace render

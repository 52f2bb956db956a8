/*
 * Keeps decoded pictures by file and region, at about the scale they are shown, and drops pixels
 * when they exceed a byte budget. Request returns what the entry holds now; if a larger scale is
 * needed, it decodes on the calling thread or queues a job for the worker, whose result a later
 * Request returns. TakeArrivals tells that a decode has ended since it was last asked. One mutex
 * guards the shared state and is released while files are read. Sweep measures use since the
 * previous sweep and frees the least recently used pixels first.
 */
#include "platform/render/ImageCache.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/render/ImageCodec.h"

namespace render {
namespace {

// A use must ask for this much more than is decoded before the file is decoded again, so a pulsing
// picture is decoded once, not on every beat.
constexpr float GROWTH = 1.03f;

}  // namespace

ImageCache::ImageCache(std::size_t byteBudget, bool background, std::uint64_t keepSweeps)
    : _budget(byteBudget), _background(background), _keep(keepSweeps) {
  if (_background) _worker = std::thread([this] { Work(); });
}

ImageCache::~ImageCache() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
    // Waiting jobs are dropped, so the join lasts no longer than the decode already running.
    _queue.clear();
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

ImageCache::Picture ImageCache::Request(const std::string& file, const std::optional<PixelRect>& region,
                                        float shownWidth, float shownHeight) {
  std::unique_lock lock(_mutex);
  auto it = _entries.find(KeyView{file, &region});
  const bool added = it == _entries.end();
  if (added) it = _entries.emplace(Key{file, region}, Entry{}).first;
  // Entries are never removed (only their pixels), so the key and the entry stay put while unlocked.
  const Key& key = it->first;
  Entry& entry = it->second;
  if (added) {
    entry.lastUsed = _sweeps;
    entry.lastFrame = KeepClock();
  } else {
    Use(entry);
  }
  if (added) {
    int width = 0;
    int height = 0;
    bool known = false;
    if (auto size = _sizes.find(file); size != _sizes.end()) {
      std::tie(width, height) = size->second;
      known = true;
    } else {
      // The file is read unlocked so other threads can use the cache meanwhile. The size is
      // remembered per file, so another region of it need not read it again.
      lock.unlock();
      known = ImageCodec::ReadSize(file, width, height);
      lock.lock();
      if (known) _sizes[file] = {width, height};
    }
    entry.picture.fileWidth = width;
    entry.picture.fileHeight = height;
    if (!known) {
      // Decoding says why: missing, not a picture, damaged.
      entry.wantedScale = 1.0f;
      lock.unlock();
      Decode(key, 1.0f);
      lock.lock();
      return entry.picture;
    }
  }
  // A file that failed stays failed: later requests return the stored error without decoding
  // again.
  if (entry.picture.fileWidth <= 0 || !entry.picture.error.empty()) return entry.picture;
  const float regionWidth =
      region ? static_cast<float>(std::max(1, region->width)) : static_cast<float>(entry.picture.fileWidth);
  const float regionHeight =
      region ? static_cast<float>(std::max(1, region->height)) : static_cast<float>(entry.picture.fileHeight);
  // The larger ratio is taken so neither side is short of pixels: a 400 by 200 region shown at 100
  // by 100 wants 0.5, not 0.25.
  float wanted = std::clamp(std::max(shownWidth / regionWidth, shownHeight / regionHeight), 1.0f / 64.0f, 1.0f);
  if (wanted * GROWTH >= 1.0f) wanted = 1.0f;  // nearly whole: whole, once
  // After a decode at 0.5, a wish for 0.51 is served by it, while 0.52 exceeds 0.515 and decodes
  // again. Smaller wishes change nothing.
  if (entry.wantedScale <= 0.0f || wanted > entry.wantedScale * GROWTH ||
      (wanted == 1.0f && entry.wantedScale < 1.0f)) {
    entry.wantedScale = wanted;
    if (_background) {
      // An entry has at most one waiting job; a larger wish raises that job's scale.
      if (!entry.queued)
        _queue.emplace_back(key, wanted);
      else
        for (auto& job : _queue)
          if (KeyOrder::Tie(job.first) == KeyOrder::Tie(key)) job.second = std::max(job.second, wanted);
      entry.queued = true;
      lock.unlock();
      _wake.notify_one();
      lock.lock();
    } else {
      lock.unlock();
      Decode(key, wanted);
      lock.lock();
    }
  }
  return entry.picture;
}

void ImageCache::Touch(const std::string& file, const std::optional<PixelRect>& region) {
  std::lock_guard lock(_mutex);
  if (auto it = _entries.find(KeyView{file, &region}); it != _entries.end()) Use(it->second);
}

// Must be called without the mutex, which it takes itself once the file is read. A failed decode
// counts as an arrival too, so its error gets noticed.
void ImageCache::Decode(const Key& key, float scale) {
  DecodedImage decoded = ImageCodec::Read(key.file, scale, key.region);
  std::lock_guard lock(_mutex);
  ++_decodes;
  auto it = _entries.find(key);
  if (it == _entries.end()) return;
  Picture& picture = it->second.picture;
  if (!decoded.error.empty()) {
    picture.error = decoded.error;
    picture.bitmap.reset();
  } else {
    picture.fileWidth = decoded.fileWidth;
    picture.fileHeight = decoded.fileHeight;
    // The scale really decoded, which may differ from the one asked for: 500 of 1000 columns give
    // 0.5.
    picture.scale = static_cast<float>(decoded.wholeWidth) / static_cast<float>(std::max(1, decoded.fileWidth));
    picture.originX = decoded.x;
    picture.originY = decoded.y;
    // Has to come before the bitmap is shared as const.
    decoded.bitmap.CheckOpaque();
    picture.bitmap = std::make_shared<const Bitmap>(std::move(decoded.bitmap));
  }
  _arrived = true;
}

void ImageCache::Work() {
  std::unique_lock lock(_mutex);
  while (true) {
    _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
    if (_stop) return;
    auto [key, scale] = _queue.front();
    _queue.pop_front();
    // Cleared before decoding starts, so a larger wish arriving meanwhile queues a new job instead
    // of looking for one already taken.
    if (auto it = _entries.find(key); it != _entries.end()) it->second.queued = false;
    // Lets Drain see a decode in progress when the queue is already empty.
    ++_busy;
    lock.unlock();
    Decode(key, scale);
    lock.lock();
    --_busy;
    if (_queue.empty() && _busy == 0) _idle.notify_all();
  }
}

bool ImageCache::TakeArrivals() {
  std::lock_guard lock(_mutex);
  // Reading clears the flag, so several decodes between two calls are reported once.
  return std::exchange(_arrived, false);
}

void ImageCache::Drain() {
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

void ImageCache::Sweep() {
  std::lock_guard lock(_mutex);
  std::size_t bytes = 0;
  for (const auto& [key, entry] : _entries) bytes += entry.picture.bitmap ? entry.picture.bitmap->Bytes() : 0;
  if (bytes > _budget) {
    _unused.clear();
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
      const Entry& entry = it->second;
      // A returning picture is spared for _keep ticks after its last use: with 60, one last used
      // at 100 is kept through 160.
      const bool kept = entry.returns && entry.lastFrame + _keep >= KeepClock();
      // Entries stamped with the current sweep number were used since the last sweep and are
      // spared even over budget, as are those with a job waiting.
      if (entry.lastUsed < _sweeps && !kept && !entry.queued && entry.picture.bitmap) _unused.push_back(it);
    }
    std::stable_sort(_unused.begin(), _unused.end(),
                     [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (const auto& it : _unused) {
      if (bytes <= _budget) break;
      bytes -= it->second.picture.bitmap->Bytes();
      // Its pixels go; what is known of it stays, so a picture that comes back is known to return.
      it->second.picture.bitmap.reset();
      // Zero makes the next Request decode again; otherwise the old scale would seem to be enough
      // and no pixels would come.
      it->second.wantedScale = 0.0f;
    }
    _unused.clear();
  }
  ++_sweeps;
}

void ImageCache::FramePassed() {
  std::lock_guard lock(_mutex);
  if (!_framesCounted) {
    // From now on the pictures' last uses are read on the frame clock; it starts where the sweeps were.
    _framesCounted = true;
    // Starting from zero would put earlier stamps in the future and keep their pictures too long.
    _frames = _sweeps;
  }
  ++_frames;
}

std::size_t ImageCache::Bytes() const {
  std::lock_guard lock(_mutex);
  std::size_t bytes = 0;
  for (const auto& [key, entry] : _entries) bytes += entry.picture.bitmap ? entry.picture.bitmap->Bytes() : 0;
  return bytes;
}

std::uint64_t ImageCache::Decodes() const {
  std::lock_guard lock(_mutex);
  return _decodes;
}

std::size_t ImageCache::Count() const {
  std::lock_guard lock(_mutex);
  std::size_t count = 0;
  // Counts entries with pixels or a waiting job; swept and failed entries remain in the map but
  // are left out.
  for (const auto& [key, entry] : _entries) count += entry.picture.bitmap || entry.queued ? 1 : 0;
  return count;
}

}  // namespace render

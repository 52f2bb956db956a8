#pragma once
// Where sounds actually play: SDL2_mixer in the window, our own mixer in the page, nothing (but the
// bookkeeping) headless.

#include <cstdint>
#include <string>

#include "engine/media/SoundGroup.h"

namespace engine {

class ISoundBackend {
 public:
  virtual ~ISoundBackend() = default;
  // Starts the file once or looping; returns a handle > 0, or 0 when it cannot play.
  virtual std::int64_t Play(const std::string& file, bool loop, float volume) = 0;
  // The same in a mixer group; a backend without groups plays it like any other sound.
  virtual std::int64_t PlayInGroup(const std::string& file, bool loop, float volume, SoundGroup /*group*/) {
    return Play(file, loop, volume);
  }
  // Queues the file to start `offsetSeconds` after the start of `previous` (one of this backend's sounds,
  // playing or queued), to the sample: its first sample is mixed exactly that many samples after the
  // first of `previous`, whatever the frame or the device's buffer, so two plays can join without a gap.
  // A start already past plays at once. Returns a handle > 0 (IsPlaying while queued; Stop cancels it),
  // or 0 when it cannot: `previous` is not playing, or the backend cannot schedule (this default).
  virtual std::int64_t PlayAfter(std::int64_t /*previous*/, const std::string& /*file*/, double /*offsetSeconds*/,
                                 float /*volume*/, SoundGroup /*group*/) {
    return 0;
  }
  virtual void Stop(std::int64_t handle) = 0;
  virtual bool IsPlaying(std::int64_t handle) const = 0;
  virtual void StopAll() = 0;
  virtual void SetMasterVolume(float volume) = 0;
  // Applies to the group's sounds that play now and later.
  virtual void SetGroupVolume(SoundGroup /*group*/, float /*volume*/) {}
  // Decodes the file ahead of its first play (when its asset loads) and frees it again (when the asset
  // is released). Preload is counted: the file is freed when every load has been released.
  virtual void Preload(const std::string& /*file*/) {}
  virtual void Release(const std::string& /*file*/) {}
};

}  // namespace engine

#pragma once
// Where sounds actually play: SDL2_mixer in the window, nothing (but the bookkeeping) headless.

#include <cstdint>
#include <string>

namespace engine {

class ISoundBackend {
 public:
  virtual ~ISoundBackend() = default;
  // Starts the file once or looping; returns a handle > 0, or 0 when it cannot play.
  virtual std::int64_t Play(const std::string& file, bool loop, float volume) = 0;
  virtual void Stop(std::int64_t handle) = 0;
  virtual bool IsPlaying(std::int64_t handle) const = 0;
  virtual void StopAll() = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine

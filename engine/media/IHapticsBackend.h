#pragma once
// Where vibration actually happens: the window (shake its content, rumble a game controller) or the
// phone (the native bridge's vibration). Headless there is none, only the player's bookkeeping.

namespace engine {

class IHapticsBackend {
 public:
  virtual ~IHapticsBackend() = default;
  // Starts a constant pattern, replacing any running one. Values are already clamped: amplitude and
  // frequency 0..1, duration > 0 seconds.
  virtual void Play(float amplitude, float frequency, double durationSeconds) = 0;
  virtual void Stop() = 0;
};

}  // namespace engine

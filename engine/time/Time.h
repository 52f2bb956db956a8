#pragma once
// Frame time as components see it: scaled game time, real (unscaled) time, deltas, time scale and the
// frame count. The engine updates it once at the start of every frame.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of scaled game time since start.
  double TimeSinceStart() const { return _time; }
  // Seconds of real time since start, unaffected by the time scale.
  double RealtimeSinceStartup() const { return _realtime; }
  double DeltaTime() const { return _deltaTime; }
  double UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  double TimeScale() const { return _timeScale; }
  void SetTimeScale(double scale) { _timeScale = scale < 0 ? 0 : scale; }
  // Frames begun so far; the first frame is frame 1.
  std::int64_t FrameCount() const { return _frameCount; }

  // Called by the engine at the start of a frame with the real time that passed since the previous one.
  void BeginFrame(double unscaledDeltaSeconds) {
    _unscaledDeltaTime = unscaledDeltaSeconds;
    _deltaTime = unscaledDeltaSeconds * _timeScale;
    _realtime += _unscaledDeltaTime;
    _time += _deltaTime;
    ++_frameCount;
  }

 private:
  double _time = 0.0;
  double _realtime = 0.0;
  double _deltaTime = 0.0;
  double _unscaledDeltaTime = 0.0;
  double _timeScale = 1.0;
  std::int64_t _frameCount = 0;
};

}  // namespace engine

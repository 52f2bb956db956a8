#pragma once
// Vibration in the window: a pattern shakes the window's picture for its duration (amplitude sets how
// far, frequency how fast) and rumbles a connected game controller through SDL. Time is real time, as
// the window runs on it; the clock is passed in so tests can drive it.

#include <SDL.h>

#include <functional>

#include "engine/media/IHapticsBackend.h"
#include "engine/scene/Math.h"

namespace desktop {

class WindowHaptics final : public engine::IHapticsBackend {
 public:
  // The farthest the picture moves, in canvas units, at amplitude 1.
  static constexpr float MAX_OFFSET = 28.0f;

  // `now` gives the time in seconds. With `useControllers`, SDL's game-controller layer is started and
  // the first controller found (or plugged in later) rumbles.
  WindowHaptics(std::function<double()> now, bool useControllers);
  ~WindowHaptics() override;
  WindowHaptics(const WindowHaptics&) = delete;
  WindowHaptics& operator=(const WindowHaptics&) = delete;

  void Play(float amplitude, float frequency, double durationSeconds) override;
  void Stop() override;

  bool IsShaking() const;
  // Where the picture is drawn now, relative to its place; zero when nothing shakes.
  engine::Vec2 Offset() const;
  // Controllers plugged in or out (SDL_CONTROLLERDEVICEADDED / REMOVED); other events are ignored.
  void HandleEvent(const SDL_Event& event);
  bool HasController() const { return _controller != nullptr; }

 private:
  void OpenFirstController();

  std::function<double()> _now;
  bool _controllers = false;
  SDL_GameController* _controller = nullptr;
  float _amplitude = 0;
  float _frequency = 0;
  double _start = 0;
  double _end = 0;
};

}  // namespace desktop

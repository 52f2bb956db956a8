/*
 * Turns one vibration pattern into two effects: a picture offset computed from the clock, and a
 * rumble on the open controller. Play records the pattern and its start and end times, which
 * IsShaking and Offset compare with the current time, so nothing has to be updated between frames.
 * At most one controller is held, and device events open or replace it.
 */
#include "platform/desktop/window/WindowHaptics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace desktop {
namespace {

// The shake's angular speed at frequency 0 and 1 (radians a second): a slow heavy wobble up to a buzz.
constexpr double SLOW_SHAKE = 45.0;
constexpr double FAST_SHAKE = 150.0;

}  // namespace

WindowHaptics::WindowHaptics(std::function<double()> now, bool useControllers) : _now(std::move(now)) {
  if (!useControllers) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    engine::EngineLog::Info(std::string("[Haptics] no game controllers: ") + SDL_GetError());
    return;
  }
  // Remembers that the subsystem was started here, so the destructor quits it only in that case,
  // after closing the controller.
  _controllers = true;
  OpenFirstController();
}

WindowHaptics::~WindowHaptics() {
  if (_controller != nullptr) SDL_GameControllerClose(_controller);
  if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void WindowHaptics::OpenFirstController() {
  if (!_controllers || _controller != nullptr) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    _controller = SDL_GameControllerOpen(i);
    if (_controller == nullptr) continue;
    const char* name = SDL_GameControllerName(_controller);
    engine::EngineLog::Info(std::string("[Haptics] rumble on ") + (name != nullptr ? name : "a game controller") +
                            (SDL_GameControllerHasRumble(_controller) ? "" : " (it has no rumble)"));
    return;
  }
}

void WindowHaptics::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    OpenFirstController();
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && _controller != nullptr &&
             SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller)) == event.cdevice.which) {
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
    OpenFirstController();
  }
}

void WindowHaptics::Play(float amplitude, float frequency, double durationSeconds) {
  _amplitude = amplitude;
  _frequency = frequency;
  _start = _now();
  _end = _start + durationSeconds;
  if (_controller != nullptr) {
    // The low motor carries the heavy part, the high one the buzz; both run so a pattern is always felt.
    auto strength = [](double share) { return static_cast<Uint16>(std::lround(std::clamp(share, 0.0, 1.0) * 0xFFFF)); };
    // At amplitude 1, frequency 0 gives the low motor 1.0 and the high one 0.3; frequency 1 swaps
    // them.
    Uint16 low = strength(amplitude * (1.0 - 0.7 * frequency));
    Uint16 high = strength(amplitude * (0.3 + 0.7 * frequency));
    // Durations that round to 0 ms are raised to 1 ms.
    auto ms = static_cast<Uint32>(std::max(1.0, std::round(durationSeconds * 1000.0)));
    SDL_GameControllerRumble(_controller, low, high, ms);
  }
}

void WindowHaptics::Stop() {
  _end = 0;
  if (_controller != nullptr) SDL_GameControllerRumble(_controller, 0, 0, 0);
}

bool WindowHaptics::IsShaking() const { return _now() < _end; }

engine::Vec2 WindowHaptics::Offset() const {
  double now = _now();
  if (now >= _end) return {};
  double t = now - _start;
  double speed = SLOW_SHAKE + (FAST_SHAKE - SLOW_SHAKE) * _frequency;
  float reach = MAX_OFFSET * _amplitude;
  // The vertical swing has half the reach and a slower rate, so the path is not a straight line.
  // At amplitude 1 it stays within 28 units sideways and 14 vertically; at frequency 0.5 the speed
  // is 97.5 radians a second.
  return {static_cast<float>(std::sin(t * speed) * reach),
          static_cast<float>(std::cos(t * speed * 0.77) * reach * 0.5)};
}

}  // namespace desktop

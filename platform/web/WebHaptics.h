#pragma once
// What the app asked the device's body to do since the page last looked: haptic patterns (this is the
// haptics player's backend in the page), vibrations of the native library in milliseconds and torch
// pulses. The page takes them once a frame and turns them into the browser's vibration and torch, or
// into the window's screen shake and flash where it has neither.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/IHapticsBackend.h"

namespace web {

class WebHaptics final : public engine::IHapticsBackend {
 public:
  struct Request {
    // A haptic pattern (amplitude and frequency 0..1), or a plain vibration (amplitude < 0).
    float amplitude = -1.0f;
    float frequency = 0.0f;
    double durationMs = 0.0;
  };

  void Play(float amplitude, float frequency, double durationSeconds) override {
    _requests.push_back({amplitude, frequency, durationSeconds * 1000.0});
  }
  // A held pattern let go: the page ends the running vibration, unless the same frame asks for more.
  void Stop() override {
    _requests.clear();
    _stop = true;
  }
  void Vibrate(std::int64_t durationMs) { _requests.push_back({-1.0f, 0.0f, static_cast<double>(durationMs)}); }
  void TorchPulse(double seconds) { _torchSeconds.push_back(seconds); }

  bool Empty() const { return _requests.empty() && _torchSeconds.empty() && !_stop; }
  // {"vibrate": [{"amplitude", "frequency", "durationMs"} | {"ms"}], "torch": [seconds...], "stop": bool},
  // and clears. "stop" is true when the frames ended what was playing and asked for nothing after.
  std::string Take();

 private:
  std::vector<Request> _requests;
  std::vector<double> _torchSeconds;
  bool _stop = false;
};

}  // namespace web

#pragma once
// Vibration on the phone: the haptics player's patterns go to the native bridge's Vibrate, which takes
// only a duration (the phone's vibrator picks its own strength), so amplitude and frequency are not
// passed on and a stop lets a running vibration end by itself. The phone's platform code installs it
// when it sets up the bridge:
//   engine::HapticsPlayer::Instance().SetBackend(std::make_shared<quelmar::BridgeHaptics>(bridge));
// The desktop does not: there the window shakes instead, and the bridge's own Vibrate calls stay the
// app's alone.

#include <memory>

#include "app/sdk/IPelkoBridge.h"
#include "engine/media/IHapticsBackend.h"

namespace quelmar {

class BridgeHaptics final : public engine::IHapticsBackend {
 public:
  explicit BridgeHaptics(std::weak_ptr<IPelkoBridge> bridge) : _bridge(std::move(bridge)) {}

  void Play(float amplitude, float frequency, double durationSeconds) override;
  void Stop() override {}

 private:
  std::weak_ptr<IPelkoBridge> _bridge;
};

}  // namespace quelmar

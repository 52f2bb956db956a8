#pragma once
// Broadcast-channel message: the user turned vibrate on or off.

namespace quelmar {

struct ToggleVibrateEvent {
  bool IsOn = true;
};

}  // namespace quelmar

#pragma once
// Broadcast-channel message: the user turned flash on or off.

namespace quelmar {

struct ToggleFlashEvent {
  bool IsOn = true;
};

}  // namespace quelmar

#pragma once
// Broadcast-channel message: the user turned sound on or off.

namespace quelmar {

struct ToggleSoundEvent {
  bool IsOn = true;
};

}  // namespace quelmar

#pragma once
// Broadcast-channel message: the user turned music on or off.

namespace quelmar {

struct ToggleMusicEvent {
  bool IsOn = true;
};

}  // namespace quelmar

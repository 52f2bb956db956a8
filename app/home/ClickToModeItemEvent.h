#pragma once
// A mode tile of the home screen was tapped (broadcast channel).

#include "app/core/ModeType.h"

namespace quelmar {

struct ClickToModeItemEvent {
  ModeType Type = ModeType::StunGun;
};

}  // namespace quelmar

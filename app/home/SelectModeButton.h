#pragma once
// Makes a button breathe: while enabled its object swells to 1.1 and back over 3 seconds, without end,
// starting 1.1 seconds after it was enabled; disabled, it stops where it is.

#include "engine/scene/Component.h"

namespace quelmar {

class SelectModeButton : public engine::Component {
 public:
  static constexpr float PULSE_SCALE = 1.1f;
  static constexpr double PULSE_SECONDS = 3.0;
  static constexpr double START_DELAY_SECONDS = 1.1;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace quelmar

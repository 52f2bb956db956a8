/*
 * Runs a looping scale tween on its object while enabled; the loop has no end of its own, so
 * disabling must kill it.
 */
#include "app/home/SelectModeButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace quelmar {

void SelectModeButton::OnEnabled() {
  engine::Tween::Scale(Object(), engine::Vec3{PULSE_SCALE, PULSE_SCALE, 1.0f}, PULSE_SECONDS)
      .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Yoyo)
      .SetDelay(START_DELAY_SECONDS);
}

void SelectModeButton::OnDisabled() { engine::Tween::Kill(&Object(), engine::KillMode::Stop); }

}  // namespace quelmar

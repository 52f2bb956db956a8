/*
 * Hands one colour to each linked emitter and skips those already gone.
 */
#include "app/modes/gun/MuzzleColorController.h"

namespace quelmar {

void MuzzleColorController::SetColor(engine::Color color) {
  for (const auto& weak : emitters) {
    if (auto emitter = weak.lock()) emitter->SetColor(color);
  }
}

}  // namespace quelmar

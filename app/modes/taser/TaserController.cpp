/*
 * Brings the linked effects to one state, skipping those gone, destroyed or already in it.
 */
#include "app/modes/taser/TaserController.h"

namespace quelmar {

void TaserController::SetActiveFx(bool active) {
  for (const auto& weak : taserFX) {
    auto effect = weak.lock();
    if (effect && !effect->IsDestroyed() && effect->ActiveSelf() != active) effect->SetActive(active);
  }
}

}  // namespace quelmar

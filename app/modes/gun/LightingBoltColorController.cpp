/*
 * Passes a colour on to the linked effect while that effect still exists.
 */
#include "app/modes/gun/LightingBoltColorController.h"

namespace quelmar {

void LightingBoltColorController::SetColor(engine::Color color) {
  if (auto effect = lightning.lock()) effect->SetColor(color);
}

}  // namespace quelmar

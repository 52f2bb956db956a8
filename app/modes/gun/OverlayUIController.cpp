#include "app/modes/gun/OverlayUIController.h"

namespace quelmar {

// Hidden whatever the template says: the prompt belongs only to an empty magazine.
void OverlayUIController::OnSingletonCreated() { HideReloadUI(); }

void OverlayUIController::ShowReloadUI() {
  if (auto overlay = reloadOverlay.lock()) overlay->SetActive(true);
}

void OverlayUIController::HideReloadUI() {
  if (auto overlay = reloadOverlay.lock()) overlay->SetActive(false);
}

bool OverlayUIController::IsReloadUIShown() const {
  auto overlay = reloadOverlay.lock();
  return overlay && overlay->ActiveSelf();
}

}  // namespace quelmar

/*
 * Both show calls go through one helper that sets the line's term and then activates the overlay;
 * hiding leaves the term in place for the next show.
 */
#include "app/modes/gun/OverlayUIController.h"

namespace quelmar {

// Hidden whatever the template says: the prompt belongs only to an empty magazine.
void OverlayUIController::OnSingletonCreated() { HideReloadUI(); }

void OverlayUIController::ShowWith(const std::string& term) {
  // An empty or unchanged term leaves the line alone, but the overlay is still shown.
  if (auto text = reloadText.lock(); text && !term.empty() && text->Term() != term) text->SetTerm(term);
  if (auto overlay = reloadOverlay.lock()) overlay->SetActive(true);
}

void OverlayUIController::ShowReloadUI() { ShowWith(promptTerm); }

void OverlayUIController::ShowReloadingUI() { ShowWith(reloadingTerm); }

void OverlayUIController::HideReloadUI() {
  if (auto overlay = reloadOverlay.lock()) overlay->SetActive(false);
}

bool OverlayUIController::IsReloadUIShown() const {
  auto overlay = reloadOverlay.lock();
  return overlay && overlay->ActiveSelf();
}

}  // namespace quelmar

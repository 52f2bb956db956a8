/*
 * Runs the press cycle of a control: pointer events pass the canvas groups first, then PointerDown
 * and PointerUp move the pressed flag and call the hooks.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const { return CanBeUsed() && CanvasGroup::AllowsInteraction(Object()); }

void Selectable::PointerDown() {
  if (!CanBeUsed()) return;
  _pressed = true;
  OnPressed();
}

void Selectable::PointerUp(bool overTarget) {
  if (!_pressed) return;
  _pressed = false;
  OnReleased();
  // Asked again after OnReleased, whose override may have switched the control off.
  if (overTarget && CanBeUsed()) OnClicked();
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
  if (CanvasGroup::AllowsInteraction(Object())) PointerDown();
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/, bool overTarget) {
  // A blocking group still lets the press end, only without a click.
  PointerUp(overTarget && CanvasGroup::AllowsInteraction(Object()));
}

}  // namespace engine

#pragma once
// The base of pressable controls (buttons, toggles, text entries): the interactable switch, the pressed
// state, and the rule that a click is a release over the control after a press on it, while it can be
// interacted with.
//
// Presses from the pointer layer also respect the canvas groups above the control (a hidden view's
// controls cannot be pressed); PointerDown / PointerUp called directly (by code or a script) look only
// at the control's own switch and whether it is active.

#include "engine/scene/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Selectable : public Component, public IPointerHandler {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Interactable, active and enabled, and not switched off by a canvas group above it.
  bool IsInteractable() const;

  void PointerDown();
  void PointerUp(bool overTarget);
  bool IsPressed() const { return _pressed; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data, bool overTarget) override;

 protected:
  virtual void OnPressed() {}
  virtual void OnReleased() {}
  virtual void OnClicked() {}
  // A control that is switched off mid-press forgets the press, so no click follows.
  void OnDisabled() override { _pressed = false; }

 private:
  bool CanBeUsed() const { return _interactable && IsActiveAndEnabled(); }

  bool _interactable = true;
  bool _pressed = false;
};

}  // namespace engine

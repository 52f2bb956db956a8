#include "engine/ui/Button.h"

namespace engine {

void Button::AddTrigger(TriggerKind kind, std::function<void()> handler) {
  Signal<>& signal = kind == TriggerKind::PointerDown ? onPointerDown
                     : kind == TriggerKind::PointerUp ? onPointerUp
                                                      : onClick;
  _triggers.push_back(signal.Subscribe(std::move(handler)));
}

void Button::PointerDown() {
  if (!_interactable || !IsActiveAndEnabled()) return;
  _pressed = true;
  onPointerDown.Publish();
}

void Button::PointerUp(bool overButton) {
  if (!_pressed) return;
  _pressed = false;
  onPointerUp.Publish();
  if (overButton && _interactable && IsActiveAndEnabled()) onClick.Publish();
}

}  // namespace engine

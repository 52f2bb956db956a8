#pragma once
// A pressable control: pointer down, pointer up and click events. A click is a pointer up over the button
// after a pointer down on it, while the button is interactable.

#include <functional>
#include <vector>

#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"

namespace engine {

// The kinds of pointer trigger a handler can be attached to.
enum class TriggerKind { PointerDown, PointerUp, PointerClick };

class Button : public Component {
 public:
  Signal<> onPointerDown;
  Signal<> onPointerUp;
  Signal<> onClick;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }

  // Attaches `handler` to a trigger for the button's whole life.
  void AddTrigger(TriggerKind kind, std::function<void()> handler);

  // Input delivered by the pointer layer (or by a script).
  void PointerDown();
  void PointerUp(bool overButton);
  // A full tap: down, then up over the button.
  void Tap() {
    PointerDown();
    PointerUp(true);
  }
  bool IsPressed() const { return _pressed; }

 protected:
  void OnDisabled() override { _pressed = false; }

 private:
  bool _interactable = true;
  bool _pressed = false;
  std::vector<Subscription> _triggers;
};

}  // namespace engine

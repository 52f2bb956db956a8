#pragma once
// A pressable control: pointer down, pointer up and click events. A click is a pointer up over the button
// after a pointer down on it, while the button is interactable.

#include <functional>
#include <vector>

#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The kinds of pointer trigger a handler can be attached to.
enum class TriggerKind { PointerDown, PointerUp, PointerClick };

class Button : public Selectable {
 public:
  OwnedSignal<Button> onPointerDown;
  OwnedSignal<Button> onPointerUp;
  OwnedSignal<Button> onClick;

  // Attaches `handler` to a trigger for the button's whole life.
  void AddTrigger(TriggerKind kind, std::function<void()> handler);

  // A full tap: down, then up over the button.
  void Tap() {
    PointerDown();
    PointerUp(true);
  }

 protected:
  void OnPressed() override { onPointerDown.Publish(); }
  void OnReleased() override { onPointerUp.Publish(); }
  void OnClicked() override { onClick.Publish(); }

 private:
  std::vector<Subscription> _triggers;
};

}  // namespace engine

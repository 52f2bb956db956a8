#pragma once
// Attaches a tap handler to a button: on pointer click (finger released over the button) or on pointer
// down (the moment the finger touches).

#include <functional>

#include "engine/ui/Button.h"

namespace quelmar::UIButtonExtensions {

inline void AddClickEvent(engine::Button& button, engine::TriggerKind behaviourName, std::function<void()> call) {
  button.AddTrigger(behaviourName, std::move(call));
}

}  // namespace quelmar::UIButtonExtensions

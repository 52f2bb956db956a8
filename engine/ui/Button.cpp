/*
 * Subscribes a handler to the signal its trigger kind selects and stores the subscription in the
 * button to keep it connected.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::AddTrigger(TriggerKind kind, std::function<void()> handler) {
  SignalSink<>& signal = kind == TriggerKind::PointerDown ? onPointerDown
                         : kind == TriggerKind::PointerUp ? onPointerUp
                                                          : onClick;
  _triggers.push_back(signal.Subscribe(std::move(handler)));
}

}  // namespace engine

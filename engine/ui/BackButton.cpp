#include "engine/ui/BackButton.h"

#include "engine/loop/Engine.h"
#include "engine/messaging/Signal.h"

namespace engine {
namespace {

struct BackButtonState {
  Signal<const BackButtonSignal&> normal;
  Signal<const BackButtonSignal&> ignoreDisabled;
  int disableLevel = 0;
};

BackButtonState& State() { return Engine::Current().Subsystem<BackButtonState>(); }

}  // namespace

void BackButton::Fire() {
  BackButtonState& state = State();
  BackButtonSignal signal;
  const Time& time = Engine::Current().GetTime();
  signal.frame = time.FrameCount();
  signal.realtimeSeconds = time.RealtimeSinceStartup();
  signal.whileDisabled = state.disableLevel > 0;
  state.ignoreDisabled.Publish(signal);
  // A handler of the first stream may have changed the level (by hiding a blocking popup at once); the
  // normal stream follows the level as it is now.
  if (state.disableLevel == 0) state.normal.Publish(signal);
}

Subscription BackButton::Subscribe(Handler handler, BackButtonStream stream) {
  BackButtonState& state = State();
  return (stream == BackButtonStream::Normal ? state.normal : state.ignoreDisabled).Subscribe(std::move(handler));
}

void BackButton::Disable() { ++State().disableLevel; }

void BackButton::Enable() {
  if (State().disableLevel > 0) --State().disableLevel;
}

int BackButton::DisableLevel() { return State().disableLevel; }

}  // namespace engine

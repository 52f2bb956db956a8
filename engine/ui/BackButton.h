#pragma once
// The device back key as the app's stream of signals (kept by the current engine), in two forms: the normal stream,
// which is silent while the back button is disabled (a popup that blocks the back key disables it while shown), and the
// stream that delivers every signal, disabled or not. Each press reaches the second stream first, then the normal one.
//
// Disabling nests: every Disable() needs its own Enable() before the normal stream delivers again.

#include <cstdint>
#include <functional>

#include "engine/messaging/Subscription.h"

namespace engine {

struct BackButtonSignal {
  std::int64_t frame = 0;
  double realtimeSeconds = 0.0;
  bool whileDisabled = false;
};

enum class BackButtonStream { Normal, IgnoreDisabled };

class BackButton {
 public:
  using Handler = std::function<void(const BackButtonSignal&)>;

  BackButton() = delete;

  // A press of the back key (from the input layer, or a script).
  static void Fire();

  static Subscription Subscribe(Handler handler, BackButtonStream stream = BackButtonStream::Normal);

  static void Disable();
  // Unmatched calls are ignored: the level never drops below zero.
  static void Enable();
  static bool IsDisabled() { return DisableLevel() > 0; }
  static int DisableLevel();
};

}  // namespace engine

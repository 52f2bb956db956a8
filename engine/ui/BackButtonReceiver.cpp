/*
 * Swaps the receiver's one subscription; with an empty handler it ends up disconnected.
 */
#include "engine/ui/BackButtonReceiver.h"

namespace engine {

void BackButtonReceiver::Connect(BackButtonStream stream) {
  _subscription.Dispose();
  if (!_onBack) return;
  _subscription = BackButton::Subscribe(_onBack, stream);
}

}  // namespace engine

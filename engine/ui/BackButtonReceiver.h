#pragma once
// Connects one handler to the back-button stream for as long as the receiver lives (or until it is
// disconnected).

#include "engine/messaging/Subscription.h"
#include "engine/ui/BackButton.h"

namespace engine {

class BackButtonReceiver {
 public:
  explicit BackButtonReceiver(BackButton::Handler onBack) : _onBack(std::move(onBack)) {}
  BackButtonReceiver(const BackButtonReceiver&) = delete;
  BackButtonReceiver& operator=(const BackButtonReceiver&) = delete;

  // Replaces any earlier connection.
  void Connect(BackButtonStream stream);
  void Disconnect() { _subscription.Dispose(); }
  bool IsConnected() const { return !_subscription.IsEmpty(); }

 private:
  BackButton::Handler _onBack;
  Subscription _subscription;
};

}  // namespace engine

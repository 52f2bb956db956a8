#pragma once
// Process-wide typed messages for parts that share no owner or service registry.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/messaging/MessageChannels.h"
#include "engine/messaging/Subscription.h"

namespace engine {

class BroadcastChannel {
 public:
  BroadcastChannel() = delete;

  template <class T>
  static Subscription Subscribe(std::function<void(const std::remove_cvref_t<T>&)> handler) {
    return Channels().Subscribe<T>(std::move(handler));
  }

  template <class T>
  static void Publish(const T& message) {
    Channels().Publish<T>(message);
  }

  // For tests only: drops every subscriber so one test's handlers cannot see another's messages.
  // Existing subscriptions become inert.
  static void ResetForTests() noexcept;

 private:
  static MessageChannels& Channels();
};

}  // namespace engine

#pragma once
// Typed messages for parts that share no owner or service registry: one channel set for the whole
// running app, kept by the current engine (a new engine, as each test makes, starts with no subscribers).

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

 private:
  static MessageChannels& Channels();
};

}  // namespace engine

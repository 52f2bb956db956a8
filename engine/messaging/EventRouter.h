#pragma once
// Typed events between loosely coupled parts: the app-wide Default() router (the current engine's), or a
// private one owned by a widget for its own parts (a dropdown and its items, say).

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/messaging/MessageChannels.h"
#include "engine/messaging/Subscription.h"

namespace engine {

class EventRouter {
 public:
  EventRouter() = default;
  EventRouter(EventRouter&&) noexcept = default;
  EventRouter& operator=(EventRouter&&) noexcept = default;
  EventRouter(const EventRouter&) = delete;
  EventRouter& operator=(const EventRouter&) = delete;

  // The app-wide router: the current engine's, made on first use.
  static EventRouter& Default();

  template <class T>
  Subscription Subscribe(std::function<void(const std::remove_cvref_t<T>&)> handler) {
    return _channels.Subscribe<T>(std::move(handler));
  }

  template <class T>
  void Publish(const T& message) {
    _channels.Publish<T>(message);
  }

  // Delivers now, before returning; call sites that need not wait for the handlers use this name.
  template <class T>
  void PublishAsync(const T& message) {
    _channels.Publish<T>(message);
  }

 private:
  MessageChannels _channels;
};

}  // namespace engine

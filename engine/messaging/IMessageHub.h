#pragma once
// The app's message hub as services see it: typed publish/subscribe keyed by message type. The typed
// templates are the whole caller API; implementations provide the type-erased channel lookup below them.
//
// Delivery goes by the static type a message is published as; const and reference qualifiers on the
// subscribed type are ignored.

#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/messaging/MessageChannel.h"
#include "engine/messaging/Subscription.h"

namespace engine {

class IMessageHub {
 public:
  virtual ~IMessageHub() = default;

  // Calls handler for every message published as T, until the subscription is disposed. Throws
  // ArgumentError for an empty handler.
  template <class T>
  Subscription Subscribe(std::function<void(const std::remove_cvref_t<T>&)> handler) {
    using Message = std::remove_cvref_t<T>;
    IMessageChannel& channel = FindOrAddChannel(typeid(Message), &MakeMessageChannel<Message>);
    return static_cast<TypedMessageChannel<Message>&>(channel).Subscribe(std::move(handler));
  }

  // Delivers message to the handlers of T, in subscription order, before returning.
  template <class T>
  void Publish(const T& message) {
    using Message = std::remove_cvref_t<T>;
    if (IMessageChannel* channel = FindChannel(typeid(Message))) {
      static_cast<TypedMessageChannel<Message>*>(channel)->Publish(message);
    }
  }

 protected:
  IMessageHub() = default;
  IMessageHub(const IMessageHub&) = default;
  IMessageHub& operator=(const IMessageHub&) = default;

  // The channel for type, or null when nobody has subscribed to it yet.
  virtual IMessageChannel* FindChannel(std::type_index type) noexcept = 0;
  // The channel for type, made with factory when missing. The typed templates downcast it, so the
  // channel kept for a type must be the one its factory made.
  virtual IMessageChannel& FindOrAddChannel(std::type_index type, MessageChannelFactory factory) = 0;
};

}  // namespace engine

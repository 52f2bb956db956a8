#pragma once
// The channels of every message type, keyed by type and made on first subscription: the storage behind
// the message hub, the event routers and the broadcast channel.
//
// Delivery goes by the static type a message is published as: a handler for Base does not receive a
// Derived published as Derived. const and reference qualifiers on the subscribed type are ignored.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/messaging/MessageChannel.h"
#include "engine/messaging/Subscription.h"

namespace engine {

class MessageChannels {
 public:
  template <class T>
  Subscription Subscribe(std::function<void(const std::remove_cvref_t<T>&)> handler) {
    using Message = std::remove_cvref_t<T>;
    IMessageChannel& channel = FindOrAdd(typeid(Message), &MakeMessageChannel<Message>);
    return static_cast<TypedMessageChannel<Message>&>(channel).Subscribe(std::move(handler));
  }

  template <class T>
  void Publish(const T& message) {
    using Message = std::remove_cvref_t<T>;
    if (IMessageChannel* channel = Find(typeid(Message))) {
      static_cast<TypedMessageChannel<Message>*>(channel)->Publish(message);
    }
  }

  template <class T>
  std::size_t SubscriberCount() const noexcept {
    const IMessageChannel* channel = Find(typeid(std::remove_cvref_t<T>));
    return channel ? channel->SubscriberCount() : 0;
  }

  // The channel for type, or null when nobody has subscribed to it yet.
  IMessageChannel* Find(std::type_index type) const noexcept;
  // The channel for type, made with factory when missing. Callers downcast it to the channel the
  // factory for that type makes.
  IMessageChannel& FindOrAdd(std::type_index type, MessageChannelFactory factory);
  // Drops every channel; existing subscriptions become inert.
  void Clear() noexcept;

 private:
  // Channels live behind pointers so a rehash never moves a channel that is delivering.
  std::unordered_map<std::type_index, std::unique_ptr<IMessageChannel>> _channels;
};

}  // namespace engine

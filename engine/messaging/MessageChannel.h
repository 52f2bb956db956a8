#pragma once
// The handlers of one message type. Channels of every type share one map, so the base erases the type;
// the typed templates of the hub and routers downcast to the typed channel they know is there.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"
#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"

namespace engine {

class IMessageChannel {
 public:
  virtual ~IMessageChannel() = default;
  virtual std::size_t SubscriberCount() const noexcept = 0;
};

template <class T>
class TypedMessageChannel final : public IMessageChannel {
 public:
  // Throws ArgumentError for an empty handler.
  Subscription Subscribe(std::function<void(const T&)> handler) {
    if (!handler) throw ArgumentError("Subscribe<" + TypeName<T>() + ">: the handler is empty", "handler");
    return _signal.Subscribe(std::move(handler));
  }
  void Publish(const T& message) { _signal.Publish(message); }
  std::size_t SubscriberCount() const noexcept override { return _signal.SubscriberCount(); }

 private:
  Signal<const T&> _signal;
};

// Makes the channel for a type that has none yet.
using MessageChannelFactory = std::unique_ptr<IMessageChannel> (*)();

template <class T>
std::unique_ptr<IMessageChannel> MakeMessageChannel() {
  return std::make_unique<TypedMessageChannel<T>>();
}

}  // namespace engine

#pragma once
// The app's message hub: registered in the service registry as IMessageHub.

#include <typeindex>

#include "engine/messaging/IMessageHub.h"
#include "engine/messaging/MessageChannels.h"

namespace engine {

class MessageHub final : public IMessageHub {
 public:
  MessageHub() = default;
  MessageHub(const MessageHub&) = delete;
  MessageHub& operator=(const MessageHub&) = delete;

 protected:
  IMessageChannel* FindChannel(std::type_index type) noexcept override { return _channels.Find(type); }
  IMessageChannel& FindOrAddChannel(std::type_index type, MessageChannelFactory factory) override {
    return _channels.FindOrAdd(type, factory);
  }

 private:
  MessageChannels _channels;
};

}  // namespace engine

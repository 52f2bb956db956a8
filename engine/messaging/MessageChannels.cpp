#include "engine/messaging/MessageChannels.h"

namespace engine {

IMessageChannel* MessageChannels::Find(std::type_index type) const noexcept {
  auto found = _channels.find(type);
  return found == _channels.end() ? nullptr : found->second.get();
}

IMessageChannel& MessageChannels::FindOrAdd(std::type_index type, MessageChannelFactory factory) {
  auto found = _channels.find(type);
  if (found != _channels.end()) return *found->second;
  return *_channels.emplace(type, factory()).first->second;
}

void MessageChannels::Clear() noexcept {
  // Move the map out before destroying it: destroyed handlers may subscribe or publish again.
  auto channels = std::move(_channels);
  _channels.clear();
}

}  // namespace engine

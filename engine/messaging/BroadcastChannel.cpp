#include "engine/messaging/BroadcastChannel.h"

#include "engine/loop/Engine.h"

namespace engine {

MessageChannels& BroadcastChannel::Channels() {
  // A type of its own, so the engine's other channel sets (routers, hubs) are not this one.
  struct Broadcast : MessageChannels {};
  return Engine::Current().Subsystem<Broadcast>();
}

}  // namespace engine

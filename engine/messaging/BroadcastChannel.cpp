#include "engine/messaging/BroadcastChannel.h"

namespace engine {

MessageChannels& BroadcastChannel::Channels() {
  // Never destroyed, so publishing or disposing during static destruction stays safe.
  static MessageChannels* const channels = new MessageChannels();
  return *channels;
}

void BroadcastChannel::ResetForTests() noexcept { Channels().Clear(); }

}  // namespace engine

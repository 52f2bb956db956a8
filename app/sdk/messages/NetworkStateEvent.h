#pragma once
// Message-hub message: the device's network connection came or went.

namespace quelmar {

struct NetworkStateEvent {
  // Who published it; compared by identity, never dereferenced.
  const void* Sender = nullptr;
  bool isAvailable = false;
};

}  // namespace quelmar

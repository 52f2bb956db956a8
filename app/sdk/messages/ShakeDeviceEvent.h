#pragma once
// Message-hub message: the native library felt the device shake. It carries only its sender.

namespace quelmar {

struct ShakeDeviceEvent {
  // Who published it; compared by identity, never dereferenced.
  const void* Sender = nullptr;
};

}  // namespace quelmar

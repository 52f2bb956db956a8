#pragma once
// Message-hub message declared with the native library's message set; nothing publishes it.

namespace quelmar {

struct InterDisplayCallback {
  // Who published it; compared by identity, never dereferenced.
  const void* Sender = nullptr;
};

}  // namespace quelmar

#pragma once
// Message-hub message: a rewarded video for a request code has paid out (published by the SDK callback receiver).

#include <cstdint>

namespace quelmar {

struct VideoAdsCallback {
  // Who published it; compared by identity, never dereferenced.
  const void* Sender = nullptr;
  std::int32_t requestCode = 0;
};

}  // namespace quelmar

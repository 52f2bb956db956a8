#pragma once
// Message-hub message: the interstitial for a request code is over (published by the SDK callback receiver).

#include <cstdint>

namespace quelmar {

struct InterAdsCallback {
  // Who published it; compared by identity, never dereferenced.
  const void* Sender = nullptr;
  std::int32_t code = 0;
};

}  // namespace quelmar

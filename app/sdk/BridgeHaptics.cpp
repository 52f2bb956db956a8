#include "app/sdk/BridgeHaptics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quelmar {

void BridgeHaptics::Play(float amplitude, float /*frequency*/, double durationSeconds) {
  auto bridge = _bridge.lock();
  if (!bridge || amplitude <= 0.0f) return;
  // At least a millisecond: a pattern that was played is felt, however short.
  auto milliseconds = static_cast<std::int64_t>(std::max(1.0, std::round(durationSeconds * 1000.0)));
  bridge->Vibrate(milliseconds);
}

}  // namespace quelmar

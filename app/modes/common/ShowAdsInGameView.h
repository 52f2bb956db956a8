#pragma once
// Broadcast-channel message without fields: whatever covered the game view is gone, so the game view that
// is shown puts its banner and native ad back up.

namespace quelmar {

struct ShowAdsInGameView {};

}  // namespace quelmar

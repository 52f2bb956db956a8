#pragma once
// Broadcast-channel message without fields: the native library took the app-open advertisement off the screen.

namespace quelmar {

struct HideOpenAdsEvent {};

}  // namespace quelmar

#pragma once
// Broadcast-channel message without fields: the native library put an app-open advertisement on screen.

namespace quelmar {

struct ShowOpenAdsEvent {};

}  // namespace quelmar

#pragma once
// Broadcast-channel message without fields: the app-open advertisement failed to load.

namespace quelmar {

struct AOAFailedToLoad {};

}  // namespace quelmar

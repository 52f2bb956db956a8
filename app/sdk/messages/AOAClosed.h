#pragma once
// Broadcast-channel message without fields: the app-open advertisement was closed.

namespace quelmar {

struct AOAClosed {};

}  // namespace quelmar

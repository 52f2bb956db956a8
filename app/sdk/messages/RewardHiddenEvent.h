#pragma once
// Broadcast-channel message without fields: a rewarded advertisement was closed.

namespace quelmar {

struct RewardHiddenEvent {};

}  // namespace quelmar

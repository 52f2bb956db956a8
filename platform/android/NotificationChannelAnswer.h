#pragma once
// The Java side's stored state of a notification channel, as getChannel answers it: a JSON object
// {"id", "name", "description"} of a channel the system knows, or the empty text for none.

#include <optional>
#include <string>
#include <string_view>

#include "engine/device/INotificationScheduler.h"

namespace android {

// The channel the answer names, or nothing (with why in `problem`) when it is not one; the empty answer
// is no channel and no problem.
std::optional<engine::NotificationChannel> ParseChannelAnswer(std::string_view answer, std::string& problem);

}  // namespace android

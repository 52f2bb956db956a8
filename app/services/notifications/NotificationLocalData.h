#pragma once
// What the reminder service booked, stored whole as "notification.dat". Times are local dates and times in
// ticks (100 ns since 0001-01-01). The member names are the names stored in the file.

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/services/notifications/NotificationData.h"

namespace quelmar {

struct NotificationLocalData {
  std::int64_t firstTimePlay = 0;
  // The day reminders, by day number (1, 3, 5, 7).
  std::map<std::int32_t, NotificationData> notificationIds;
  // The evening series, in booking order.
  std::vector<NotificationData> dailyNotifications;
  std::int64_t lastTimePlay = 0;
  // Kept in the record; nothing reads or changes it.
  std::int32_t notificationIndex = 0;

  // A record of a first launch at `nowTicks`.
  static NotificationLocalData Fresh(std::int64_t nowTicks);

  bool operator==(const NotificationLocalData&) const = default;
};

// A member of the wrong kind, a number out of range or a day key that is not a decimal integer throws, so
// the save-file library sets the record aside as damaged. The two times must be present.
void to_json(nlohmann::json& json, const NotificationLocalData& data);
void from_json(const nlohmann::json& json, NotificationLocalData& data);

}  // namespace quelmar

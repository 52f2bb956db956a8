#pragma once
// One booked reminder: the id the notification scheduler gave it and its local fire time in ticks.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace quelmar {

struct NotificationData {
  std::int32_t id = 0;
  std::int64_t fireTimeInTicks = 0;

  bool operator==(const NotificationData&) const = default;
};

void to_json(nlohmann::json& json, const NotificationData& data);
void from_json(const nlohmann::json& json, NotificationData& data);

}  // namespace quelmar

#pragma once
// The desktop's booked notifications as they are kept in "desktop-notifications.json": the channels, the
// bookings and the next id. Read from the file one entry at a time, so a damaged booking costs only
// itself; a file whose top level is not this record is of the wrong shape as a whole.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/device/INotificationScheduler.h"

namespace desktop {

struct NotificationBook {
  struct Booking {
    engine::Notification notification;
    std::string channelId;
    bool delivered = false;
  };

  std::map<std::string, engine::NotificationChannel> channels;
  std::map<int, Booking> bookings;
  // Above every booked id.
  int nextId = 1;
  // What reading the file left out, one line each ("booking 3 (no \"title\")"); never written.
  std::vector<std::string> dropped;
};

void to_json(nlohmann::json& out, const NotificationBook& book);
// Throws std::invalid_argument when the top level is not an object holding the "channels" and "bookings"
// arrays; a bad channel, booking or next id is left out and listed in `dropped`.
void from_json(const nlohmann::json& in, NotificationBook& book);

}  // namespace desktop

/*
 * Keeps channels and bookings in maps and works out a booking's status from the local clock when
 * asked. No step marks a booking as delivered, so moving the clock back can make it scheduled
 * again.
 */
#include "engine/device/RecordingNotificationScheduler.h"

#include "engine/device/LocalClock.h"

namespace engine {

const char* ToString(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable:
      return "Unavailable";
    case NotificationStatus::Unknown:
      return "Unknown";
    case NotificationStatus::Scheduled:
      return "Scheduled";
    case NotificationStatus::Delivered:
      return "Delivered";
  }
  return "Unknown";
}

NotificationChannel RecordingNotificationScheduler::GetChannel(const std::string& id) {
  auto it = _channels.find(id);
  return it != _channels.end() ? it->second : NotificationChannel{};
}

void RecordingNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
  // Registering the same id again replaces the earlier channel.
  _channels[channel.Id] = channel;
}

int RecordingNotificationScheduler::Send(const Notification& notification, const std::string& channelId) {
  // Ids start at 1 and are not handed out again after a cancel, so an old id cannot reach a newer
  // booking.
  int id = _nextId++;
  _bookings[id] = Booking{notification, channelId};
  return id;
}

void RecordingNotificationScheduler::Cancel(int id) {
  // An unknown or already cancelled id is not counted.
  if (_bookings.erase(id) != 0) ++_cancelled;
}

NotificationStatus RecordingNotificationScheduler::Status(int id) {
  auto it = _bookings.find(id);
  if (it == _bookings.end()) return NotificationStatus::Unknown;
  // A fire time equal to now already counts as delivered.
  return it->second.notification.FireTimeTicks > LocalClock::NowTicks() ? NotificationStatus::Scheduled
                                                                        : NotificationStatus::Delivered;
}

}  // namespace engine

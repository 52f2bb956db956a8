#pragma once
// The headless notification scheduler: keeps channels and bookings in memory and shows nothing. A booking
// is scheduled until its fire time passes on the local clock, then delivered.

#include <map>
#include <string>

#include "engine/device/INotificationScheduler.h"

namespace engine {

class RecordingNotificationScheduler final : public INotificationScheduler {
 public:
  struct Booking {
    Notification notification;
    std::string channelId;
  };

  NotificationChannel GetChannel(const std::string& id) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(const Notification& notification, const std::string& channelId) override;
  void Cancel(int id) override;
  NotificationStatus Status(int id) override;

  const std::map<std::string, NotificationChannel>& Channels() const { return _channels; }
  // The bookings not cancelled, by id.
  const std::map<int, Booking>& Bookings() const { return _bookings; }
  int CancelledCount() const { return _cancelled; }

 private:
  std::map<std::string, NotificationChannel> _channels;
  std::map<int, Booking> _bookings;
  int _nextId = 1;
  int _cancelled = 0;
};

}  // namespace engine

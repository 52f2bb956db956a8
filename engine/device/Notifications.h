#pragma once
// The process-wide door to the device's notification scheduler. The platform installs its own at start-up;
// until it does (headless runs, tests) the recording one of this folder stands in.
//
// Every channel registration, booking and cancellation made through here is told to the recorder (the
// headless trace). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/device/INotificationScheduler.h"

namespace engine {

struct NotificationRecord {
  // "channel", "send" or "cancel".
  std::string operation;
  int id = 0;
  std::string channel;
  std::int64_t fireTimeTicks = 0;
  std::string title;
  std::string text;
};

class Notifications {
 public:
  Notifications() = delete;

  // Null puts the recording default back.
  static void SetScheduler(std::shared_ptr<INotificationScheduler> scheduler);
  static INotificationScheduler& Scheduler();

  static NotificationChannel GetChannel(const std::string& id);
  static void RegisterChannel(const NotificationChannel& channel);
  static int Send(const Notification& notification, const std::string& channelId);
  static void Cancel(int id);
  static NotificationStatus Status(int id);

  // Receives every change; an empty function stops recording.
  static void SetRecorder(std::function<void(const NotificationRecord&)> recorder);
};

}  // namespace engine

#pragma once
// The device's local notification scheduler: channels the user can silence one by one, and notifications
// booked on them for a local date and time.

#include <cstdint>
#include <string>

namespace engine {

enum class NotificationImportance { Default, High };
enum class LockScreenVisibility { Private, Public, Secret };
enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };

struct NotificationChannel {
  // Empty for a channel the device does not know.
  std::string Id;
  std::string Name;
  std::string Description;
  NotificationImportance Importance = NotificationImportance::High;
  bool CanBypassDnd = false;
  bool CanShowBadge = false;
  bool EnableLights = false;
  bool EnableVibration = false;
  engine::LockScreenVisibility LockScreenVisibility = engine::LockScreenVisibility::Public;
};

struct Notification {
  std::string Title;
  std::string Text;
  std::string SmallIcon;
  std::string LargeIcon;
  int Number = 0;
  bool ShouldAutoCancel = false;
  bool ShowInForeground = true;
  // Local date and time, in ticks (LocalClock); the notification does not repeat.
  std::int64_t FireTimeTicks = 0;
};

const char* ToString(NotificationStatus status);

class INotificationScheduler {
 public:
  virtual ~INotificationScheduler() = default;
  // The channel under `id`, or one with an empty Id when the device does not know it.
  virtual NotificationChannel GetChannel(const std::string& id) = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Books `notification` on the channel; answers its id.
  virtual int Send(const Notification& notification, const std::string& channelId) = 0;
  virtual void Cancel(int id) = 0;
  virtual NotificationStatus Status(int id) = 0;
};

}  // namespace engine

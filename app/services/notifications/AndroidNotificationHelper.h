#pragma once
// Books the app's reminder series at the first launch: four reminders on days 1, 3, 5 and 7 after it and
// one every evening from day 8 to day 39, all at 21:00 local time, with translated titles and texts.
// Later launches book nothing. What was booked is kept in "notification.dat". All of its work happens in
// its constructor, while the root composes the services.

#include <cstdint>
#include <string>
#include <utility>

#include "app/services/notifications/NotificationData.h"
#include "app/services/notifications/NotificationLocalData.h"
#include "engine/device/INotificationScheduler.h"

namespace quelmar {

class AndroidNotificationHelper {
 public:
  static constexpr const char* DebugTag = "AndroidNotificationHelper";
  static constexpr const char* LocalFilePath = "notification.dat";
  static constexpr const char* DAY_CHANNEL_PREFIX = "channel_day_";
  static constexpr const char* DAILY_CHANNEL_ID = "daily_channel";
  static constexpr int DAILY_NOTIFICATION_COUNT = 32;

  AndroidNotificationHelper();

  void LoadLocalData();
  // Starts saving the whole record without waiting for it.
  void SaveData();
  void CheckAndScheduleNotification();
  void ScheduleNextNotificationForDay(int day, int titleIndex);
  void RefreshDailyNotification();
  engine::NotificationChannel GetOrCreateChannel(const std::string& channelId);
  // The translated (title, text) of a title index 0 to 9.
  static std::pair<std::string, std::string> PickNotificationTitle(int index);
  // The calendar date of the first launch at 21:00:00, plus `day` days.
  std::int64_t GetNotificationTimeFromFirstTimePlay(int day) const;
  // Cancels a booked notification that is already due or due within four hours.
  void DisableNotificationIfToClose(const NotificationData& notificationData);

  const NotificationLocalData& LocalData() const { return _notificationLocalData; }

 private:
  engine::Notification MakeNotification(int titleIndex, std::int64_t fireTimeTicks) const;
  void LogBooking(const engine::Notification& notification) const;

  NotificationLocalData _notificationLocalData;
};

}  // namespace quelmar

/*
 * Books a fixed series of local reminders when the app has no usable record of an earlier launch.
 * The constructor loads or creates the record, then decides from its two play times whether to
 * book. Booking sends the day reminders first and the evening series second, and both write their
 * ids and fire times into the shared record. RefreshDailyNotification comes last because it also
 * starts the save that covers the whole series.
 */
#include "app/services/notifications/AndroidNotificationHelper.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/device/LocalClock.h"
#include "engine/device/Notifications.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {
namespace {

using engine::LocalClock;

// Offset of 21:00 from local midnight. At 100 ns per tick it is 756,000,000,000, beyond 32 bits,
// so tick arithmetic has to stay in 64 bits.
constexpr std::int64_t FIRE_HOUR_TICKS = 21 * 3600 * LocalClock::TICKS_PER_SECOND;
constexpr std::int64_t TOO_CLOSE_TICKS = 4 * 3600 * LocalClock::TICKS_PER_SECOND;
constexpr int SEVEN_DAYS = 7;

void Info(const std::string& text) { engine::Log::Info(std::string(AndroidNotificationHelper::DebugTag) + text); }

// Counts elapsed 24-hour spans, not calendar dates: from Monday 23:00 to Tuesday 22:00 is 0. The
// division truncates toward zero, so a clock set back by less than a day also gives 0.
std::int64_t WholeDaysSince(std::int64_t ticks) { return (LocalClock::NowTicks() - ticks) / LocalClock::TICKS_PER_DAY; }

}  // namespace

AndroidNotificationHelper::AndroidNotificationHelper() {
  LoadLocalData();
  CheckAndScheduleNotification();
}

void AndroidNotificationHelper::LoadLocalData() {
  auto& saveFiles = engine::AppStorage::SaveFiles();
  // Tells a missing file, which is normal on a first launch, from an unreadable one, which is
  // logged. Both end in a fresh record.
  if (saveFiles.Exists(LocalFilePath)) {
    if (auto loaded = saveFiles.LoadAs<NotificationLocalData>(LocalFilePath)) {
      _notificationLocalData = std::move(*loaded);
      // Has to follow the move, which would overwrite it with the stored time. Moving lastTimePlay
      // away from firstTimePlay is what makes CheckAndScheduleNotification skip booking on later
      // launches.
      _notificationLocalData.lastTimePlay = LocalClock::NowTicks();
      SaveData();
      return;
    }
    // The library has set the unreadable file aside; the series is booked again from this launch.
    engine::Log::Error(std::string("EEEEEEEE :") + "\"" + LocalFilePath +
                       "\" could not be read and was set aside as \"" + LocalFilePath + ".corrupt\"");
  }
  // Not saved yet: a fresh record always books the series next, which saves the record once, whole.
  _notificationLocalData = NotificationLocalData::Fresh(LocalClock::NowTicks());
}

void AndroidNotificationHelper::SaveData() { engine::AppStorage::SaveAsync(LocalFilePath, _notificationLocalData); }

void AndroidNotificationHelper::CheckAndScheduleNotification() {
  if (WholeDaysSince(_notificationLocalData.firstTimePlay) >= SEVEN_DAYS) return;
  // Only the launch that created the record books the series.
  if (_notificationLocalData.firstTimePlay != _notificationLocalData.lastTimePlay) return;
  // Title indices 0 to 3 go to the day reminders; the evening series carries on from 4. A first
  // launch at 23:30 still leaves 21.5 hours before the day 1 reminder.
  ScheduleNextNotificationForDay(1, 0);
  ScheduleNextNotificationForDay(3, 1);
  ScheduleNextNotificationForDay(5, 2);
  ScheduleNextNotificationForDay(7, 3);
  RefreshDailyNotification();
}

engine::Notification AndroidNotificationHelper::MakeNotification(int titleIndex, std::int64_t fireTimeTicks) const {
  auto [title, text] = PickNotificationTitle(titleIndex);
  engine::Notification notification;
  notification.Title = std::move(title);
  notification.Text = std::move(text);
  notification.SmallIcon = "icon_0";
  notification.LargeIcon = "icon_1";
  notification.Number = 1;
  notification.ShouldAutoCancel = true;
  notification.ShowInForeground = false;
  notification.FireTimeTicks = fireTimeTicks;
  return notification;
}

void AndroidNotificationHelper::LogBooking(const engine::Notification& notification) const {
  Info("Title: " + notification.Title);
  Info("Text: " + notification.Text);
  Info("FireTime: " + LocalClock::Format(notification.FireTimeTicks));
}

void AndroidNotificationHelper::ScheduleNextNotificationForDay(int day, int titleIndex) {
  std::string channelId = DAY_CHANNEL_PREFIX + std::to_string(day);
  // The channel must be registered before the send, since Android 8 and later drop a notification
  // whose channel does not exist.
  GetOrCreateChannel(channelId);
  engine::Notification notification = MakeNotification(titleIndex, GetNotificationTimeFromFirstTimePlay(day));
  int id = engine::Notifications::Send(notification, channelId);
  _notificationLocalData.notificationIds[day] = NotificationData{id, notification.FireTimeTicks};
  LogBooking(notification);
  // Saved with the rest of the series by RefreshDailyNotification: one whole write, not one per day.
}

void AndroidNotificationHelper::RefreshDailyNotification() {
  // Cancelling comes before the clear below, because the list holds the ids needed to cancel the
  // earlier bookings.
  for (const auto& booked : _notificationLocalData.dailyNotifications) engine::Notifications::Cancel(booked.id);
  auto daysSinceFirst = static_cast<int>(WholeDaysSince(_notificationLocalData.firstTimePlay));
  _notificationLocalData.dailyNotifications.clear();
  GetOrCreateChannel(DAILY_CHANNEL_ID);
  for (int i = 0; i < DAILY_NOTIFICATION_COUNT; ++i) {
    // On the first launch daysSinceFirst is 0, so i = 0 to 31 gives days 8 to 39. Called three
    // days later, the series would run from day 11 to day 42.
    int day = daysSinceFirst + 8 + i;
    // Cycles through the ten titles: on the first launch i = 0 gives 4, i = 5 gives 9, i = 6 wraps
    // to 0 and i = 31 ends on 5.
    int titleIndex = (daysSinceFirst + 4 + i) % 10;
    engine::Notification notification = MakeNotification(titleIndex, GetNotificationTimeFromFirstTimePlay(day));
    int id = engine::Notifications::Send(notification, DAILY_CHANNEL_ID);
    _notificationLocalData.dailyNotifications.push_back(NotificationData{id, notification.FireTimeTicks});
    LogBooking(notification);
  }
  // Runs after the whole series is booked. A reminder cancelled here keeps its entry in the list,
  // so the saved record can name ids that are no longer scheduled.
  for (const auto& booked : _notificationLocalData.dailyNotifications) DisableNotificationIfToClose(booked);
  SaveData();
}

engine::NotificationChannel AndroidNotificationHelper::GetOrCreateChannel(const std::string& channelId) {
  engine::NotificationChannel channel = engine::Notifications::GetChannel(channelId);
  // An empty Id means the channel is not registered yet. An existing channel is returned as it is,
  // so changing the settings below has no effect on devices that already have it.
  if (!channel.Id.empty()) return channel;
  Info("Create Notification Channel: " + channelId);
  channel.Id = channelId;
  channel.Name = channelId;
  channel.Description = "Generic notifications";
  channel.Importance = engine::NotificationImportance::High;
  channel.CanBypassDnd = true;
  channel.CanShowBadge = true;
  channel.EnableLights = true;
  channel.EnableVibration = true;
  channel.LockScreenVisibility = engine::LockScreenVisibility::Public;
  engine::Notifications::RegisterChannel(channel);
  return channel;
}

std::pair<std::string, std::string> AndroidNotificationHelper::PickNotificationTitle(int index) {
  return {engine::LocalizationManager::Translate("noti_title_" + std::to_string(index)),
          engine::LocalizationManager::Translate("noti_message_" + std::to_string(index))};
}

std::int64_t AndroidNotificationHelper::GetNotificationTimeFromFirstTimePlay(int day) const {
  std::int64_t first = _notificationLocalData.firstTimePlay;
  // Ticks count from a midnight, so the remainder is the time of day and subtracting it leaves the
  // date. A first launch on 10 March at 15:20 gives 10 March 00:00, and day 3 then becomes 13
  // March 21:00.
  std::int64_t midnight = first - first % LocalClock::TICKS_PER_DAY;
  return midnight + FIRE_HOUR_TICKS + static_cast<std::int64_t>(day) * LocalClock::TICKS_PER_DAY;
}

void AndroidNotificationHelper::DisableNotificationIfToClose(const NotificationData& notificationData) {
  engine::NotificationStatus status = engine::Notifications::Status(notificationData.id);
  Info("Found Notifi id:" + std::to_string(notificationData.id) + " with status:" + engine::ToString(status) + " ");
  if (status != engine::NotificationStatus::Scheduled) return;
  std::int64_t diff = notificationData.fireTimeInTicks - LocalClock::NowTicks();
  Info("Diff from fire time: " + std::to_string(diff));
  // A negative difference means the fire time has passed. Zero falls into the next branch, as does
  // 3 h 59 min; exactly four hours stays booked.
  if (diff < 0) {
    Info("Notification is out of time: Cancel notification");
    engine::Notifications::Cancel(notificationData.id);
  } else if (diff < TOO_CLOSE_TICKS) {
    Info("Cancel notification: diffFromFireTime below threshold (4h)");
    engine::Notifications::Cancel(notificationData.id);
  }
}

}  // namespace quelmar

/*
 * Checks which reminders the helper books when it is constructed, and what it cancels or leaves
 * alone later. The fixture sets the local clock, a recording scheduler and a recorder before a
 * test builds the helper, since construction itself loads the stored record, books and saves.
 * Tests then read the recorded operations, the scheduler's bookings and the file notification.dat.
 * A relaunch is played by destroying one helper, moving the clock and building another over the
 * same directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/services/notifications/AndroidNotificationHelper.h"
#include "engine/device/LocalClock.h"
#include "engine/device/Notifications.h"
#include "engine/device/RecordingNotificationScheduler.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TranslationTable.h"
#include "engine/storage/AppStorage.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using engine::LocalClock;
using quelmar::AndroidNotificationHelper;

// Turns local time text into ticks. The parse result is dereferenced directly, so the text must be
// a valid time.
std::int64_t At(const char* text) { return *LocalClock::Parse(text); }

class AndroidNotificationHelperTest : public testsupport::EngineTest {
 protected:
  // The members declared below are initialised before this body runs, so the directory and the
  // scheduler already exist when they are handed over here.
  AndroidNotificationHelperTest() {
    engine::AppStorage::OpenIn(engine::Engine::Current(), dir.Path());
    engine::Notifications::SetScheduler(scheduler);
    engine::Notifications::SetRecorder([this](const engine::NotificationRecord& record) { records.push_back(record); });
    engine::TranslationTable table;
    table.AddLanguage("en-US", "English");
    // Ten title and message pairs match the modulo 10 by which the titles wrap, so each index that
    // can come up has its own text to compare.
    for (int i = 0; i < 10; ++i) {
      table.SetTranslation("noti_title_" + std::to_string(i), "en-US", "Title " + std::to_string(i));
      table.SetTranslation("noti_message_" + std::to_string(i), "en-US", "Text " + std::to_string(i));
    }
    engine::LocalizationManager::SetTable(std::move(table));
    engine::LocalizationManager::SetCurrentLanguageCode("en-US");
    // This is the default launch time; a test that needs another one calls StartAt again before it
    // builds the helper.
    LocalClock::StartAt(At("2026-03-02T10:00:00"));
  }

  // Filters out cancellations and keeps booking order, which the tests rely on when they index
  // into the result.
  std::vector<engine::NotificationRecord> Sends() const {
    std::vector<engine::NotificationRecord> sends;
    for (const auto& record : records) {
      if (record.operation == "send") sends.push_back(record);
    }
    return sends;
  }

  engine::TempDirectory dir;
  std::shared_ptr<engine::RecordingNotificationScheduler> scheduler =
      std::make_shared<engine::RecordingNotificationScheduler>();
  std::vector<engine::NotificationRecord> records;
};

TEST_F(AndroidNotificationHelperTest, TheFirstLaunchBooksThirtySixRemindersAtNineInTheEvening) {
  AndroidNotificationHelper helper;

  auto sends = Sends();
  ASSERT_EQ(sends.size(), 36u);
  // Offsets in days from the launch date: four single reminders, then a daily run from day 8 to
  // day 39, which is 4 + 32 = 36 bookings.
  std::vector<int> days = {1, 3, 5, 7};
  for (int day = 8; day <= 39; ++day) days.push_back(day);
  for (std::size_t i = 0; i < sends.size(); ++i) {
    std::int64_t expected = At("2026-03-02T21:00:00") + days[i] * LocalClock::TICKS_PER_DAY;
    EXPECT_EQ(sends[i].fireTimeTicks, expected) << "booking " << i;
    // The first four bookings use titles 0 to 3 and the daily run continues from 4, wrapping at
    // 10. Booking 9 gets title 9 and booking 10 gets (4 + 6) % 10 = 0.
    int titleIndex = i < 4 ? static_cast<int>(i) : static_cast<int>((4 + (i - 4)) % 10);
    EXPECT_EQ(sends[i].title, "Title " + std::to_string(titleIndex)) << "booking " << i;
    EXPECT_EQ(sends[i].text, "Text " + std::to_string(titleIndex)) << "booking " << i;
    EXPECT_EQ(sends[i].channel, i < 4 ? "channel_day_" + std::to_string(days[i]) : "daily_channel");
  }
  // Booking 4 is the first of the daily run: 2 March plus 8 days is 10 March. The last, plus 39
  // days, is 10 April.
  EXPECT_EQ(LocalClock::Format(sends[4].fireTimeTicks), "2026-03-10T21:00:00");
  EXPECT_EQ(LocalClock::Format(sends.back().fireTimeTicks), "2026-04-10T21:00:00");
  EXPECT_EQ(sends[10].title, "Title 0") << "the evening titles wrap to 0 after 9";

  // Each of the four single reminders has its own channel and the daily run shares one, which
  // makes five.
  ASSERT_EQ(scheduler->Channels().size(), 5u);
  const auto& channel = scheduler->Channels().at("channel_day_3");
  EXPECT_EQ(channel.Name, "channel_day_3");
  EXPECT_EQ(channel.Description, "Generic notifications");
  EXPECT_TRUE(channel.CanBypassDnd && channel.CanShowBadge && channel.EnableLights && channel.EnableVibration);
  EXPECT_EQ(scheduler->Bookings().size(), 36u) << "none is cancelled: all are more than four hours away";
  const auto& booked = scheduler->Bookings().begin()->second.notification;
  EXPECT_EQ(booked.SmallIcon, "icon_0");
  EXPECT_EQ(booked.LargeIcon, "icon_1");
  EXPECT_EQ(booked.Number, 1);
  EXPECT_TRUE(booked.ShouldAutoCancel);
  EXPECT_FALSE(booked.ShowInForeground);

  const auto& data = helper.LocalData();
  EXPECT_EQ(data.firstTimePlay, At("2026-03-02T10:00:00"));
  EXPECT_EQ(data.lastTimePlay, data.firstTimePlay);
  ASSERT_EQ(data.notificationIds.size(), 4u);
  // The single reminders are keyed by day offset, so key 7 is 2 March plus 7 days, at 21:00.
  EXPECT_EQ(data.notificationIds.at(7).fireTimeInTicks, At("2026-03-09T21:00:00"));
  EXPECT_EQ(data.dailyNotifications.size(), 32u);
  // The saved file must read back equal to the record in memory, because the next launch starts
  // from it.
  auto stored = nlohmann::json::parse(engine::TempDirectory::ReadFile(dir.Path() / "notification.dat"));
  EXPECT_EQ(stored.get<quelmar::NotificationLocalData>(), data);
  EXPECT_TRUE(log.Contains("AndroidNotificationHelperCreate Notification Channel: daily_channel"));
  EXPECT_TRUE(log.Contains("AndroidNotificationHelperFireTime: 2026-03-03T21:00:00"));
}

TEST_F(AndroidNotificationHelperTest, ALaunchAnHourLaterBooksNothingAndMovesTheLastLaunch) {
  { AndroidNotificationHelper first; }
  // Dropping the first launch's records means that anything recorded from here on comes from the
  // second helper.
  records.clear();
  LocalClock::StartAt(At("2026-03-02T11:00:00"));

  AndroidNotificationHelper second;

  EXPECT_TRUE(records.empty());
  EXPECT_EQ(second.LocalData().firstTimePlay, At("2026-03-02T10:00:00"));
  EXPECT_EQ(second.LocalData().lastTimePlay, At("2026-03-02T11:00:00"));
  auto stored = nlohmann::json::parse(engine::TempDirectory::ReadFile(dir.Path() / "notification.dat"));
  EXPECT_EQ(stored["lastTimePlay"].get<std::int64_t>(), At("2026-03-02T11:00:00"));
}

// The nearest reminder is on the next evening, so even one second before 21:00 it is still 24
// hours and one second away, well beyond the four-hour limit.
TEST_F(AndroidNotificationHelperTest, AnEveningLaunchCancelsNoReminderThatIsAtLeastFourHoursAway) {
  LocalClock::StartAt(At("2026-03-02T20:59:59"));
  AndroidNotificationHelper helper;
  EXPECT_EQ(scheduler->CancelledCount(), 0);
  EXPECT_EQ(helper.LocalData().dailyNotifications.front().fireTimeInTicks, At("2026-03-10T21:00:00"));
}

// Refreshing replaces just the 32 daily reminders; the four single ones are neither cancelled nor
// sent again. Two whole days after the first launch, the new run starts at day 2 + 8 = 10, which
// is 12 March.
TEST_F(AndroidNotificationHelperTest, RefreshingCancelsTheOldSeriesAndCancelsOnesDueTooSoon) {
  AndroidNotificationHelper helper;
  records.clear();
  // Two days and 18 hours later: the rebooked series starts on day 10, and day 2's evening is 3 hours away.
  LocalClock::StartAt(At("2026-03-04T18:00:00"));
  helper.RefreshDailyNotification();

  int cancels = 0;
  for (const auto& record : records) cancels += record.operation == "cancel";
  EXPECT_EQ(cancels, 32) << "the old series, and nothing of the new one: its first evening is days away";
  auto sends = Sends();
  ASSERT_EQ(sends.size(), 32u);
  EXPECT_EQ(LocalClock::Format(sends.front().fireTimeTicks), "2026-03-12T21:00:00");
  EXPECT_EQ(sends.front().title, "Title 6") << "title index D + 4 with D = 2";

  scheduler->Cancel(helper.LocalData().dailyNotifications.back().id);
  // A tick is 100 ns, so 3600 * 10'000'000 ticks is one hour. That puts the first daily reminder
  // inside the four-hour limit while it is still booked.
  LocalClock::StartAt(helper.LocalData().dailyNotifications.front().fireTimeInTicks - 3600LL * 10'000'000);
  records.clear();
  helper.DisableNotificationIfToClose(helper.LocalData().dailyNotifications.front());
  EXPECT_TRUE(log.Contains("AndroidNotificationHelperCancel notification: diffFromFireTime below threshold (4h)"));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].operation, "cancel");
  records.clear();
  helper.DisableNotificationIfToClose(helper.LocalData().dailyNotifications.back());
  EXPECT_TRUE(records.empty()) << "a notification that is no longer scheduled is left alone";
}

TEST_F(AndroidNotificationHelperTest, SevenDaysAfterTheFirstLaunchNothingIsBookedEvenForAFreshRecordDate) {
  { AndroidNotificationHelper first; }
  // A record whose first and last launch are equal but seven days old books nothing.
  auto stored = nlohmann::json::parse(engine::TempDirectory::ReadFile(dir.Path() / "notification.dat"));
  // Equal launch times are what a first launch leaves behind, so they are set here explicitly: the
  // age of the first launch must be enough to stop booking. The clock below stands exactly seven
  // days after it.
  stored["lastTimePlay"] = stored["firstTimePlay"];
  engine::TempDirectory::WriteFile(dir.Path() / "notification.dat", stored.dump());
  records.clear();
  LocalClock::StartAt(At("2026-03-09T10:00:00"));
  AndroidNotificationHelper later;
  EXPECT_TRUE(records.empty());
}

class DamagedNotificationRecordTest : public AndroidNotificationHelperTest,
                                      public ::testing::WithParamInterface<const char*> {};

// A record that cannot be used must not stop reminders. Its bytes are kept unchanged under a
// .corrupt name, and the helper goes on as on a first launch, counting from the current clock:
// launched on 20 May, it books the first reminder for 21 May.
TEST_P(DamagedNotificationRecordTest, IsSetAsideAndTheSeriesIsBookedAgainFromThisLaunch) {
  engine::TempDirectory::WriteFile(dir.Path() / "notification.dat", GetParam());
  LocalClock::StartAt(At("2026-05-20T08:30:00"));

  AndroidNotificationHelper helper;

  EXPECT_TRUE(log.ContainsSubstring("EEEEEEEE :"));
  EXPECT_EQ(engine::TempDirectory::ReadFile(dir.Path() / "notification.dat.corrupt"), GetParam());
  auto sends = Sends();
  ASSERT_EQ(sends.size(), 36u);
  EXPECT_EQ(LocalClock::Format(sends.front().fireTimeTicks), "2026-05-21T21:00:00");
  EXPECT_EQ(helper.LocalData().firstTimePlay, At("2026-05-20T08:30:00"));
}

// The cases go beyond text that does not parse: an array in place of an object, a time that is
// text or negative, a key that is not a number, and a daily entry that lacks its other fields all
// count as damage.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DamagedNotificationRecordTest,
    ::testing::Values("", "{\"firstTimePlay\": 5", "[]", R"({"firstTimePlay": "x", "lastTimePlay": 1})",
                      R"({"firstTimePlay": -1, "lastTimePlay": 1})",
                      R"({"firstTimePlay": 1, "lastTimePlay": 1, "notificationIds": {"a": {}}})",
                      R"({"firstTimePlay": 1, "lastTimePlay": 1, "dailyNotifications": [{"id": 1}]})"));

}  // namespace

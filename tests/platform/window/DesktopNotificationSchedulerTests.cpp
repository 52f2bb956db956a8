/*
 * Checks how the desktop scheduler books notifications, shows them when polled and keeps them in a
 * JSON file between runs. The tests set the local clock, move it with RunFor or StartAt, and call
 * Poll by hand; callbacks in the fixture stand for the notification service and for whether the
 * window is in front. A restart is played by destroying one scheduler and making another over the
 * same folder, since pending changes are written when a scheduler goes. The later tests damage
 * that file and check what is kept, dropped or set aside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/device/LocalClock.h"
#include "engine/storage/AppStorage.h"
#include "platform/desktop/window/DesktopNotificationScheduler.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using desktop::DesktopNotificationScheduler;
using engine::LocalClock;
using engine::NotificationStatus;

// The parse result is dereferenced unchecked, so the text has to be a valid time such as
// 2026-03-02T10:00:00.
std::int64_t At(const char* text) { return *LocalClock::Parse(text); }

engine::Notification Reminder(const char* title, const char* fireTime) {
  engine::Notification notification;
  notification.Title = title;
  notification.Text = "text";
  notification.ShowInForeground = false;
  notification.FireTimeTicks = At(fireTime);
  return notification;
}

class DesktopNotificationSchedulerTest : public testsupport::EngineTest {
 protected:
  // Storage is pointed at the temporary folder before a test can call Make, so the scheduler's
  // file lands there. Every test starts at 10:00:00 on 2 March, which the fire times below are
  // measured against.
  DesktopNotificationSchedulerTest() {
    engine::AppStorage::OpenIn(engine::Engine::Current(), dir.Path());
    LocalClock::StartAt(At("2026-03-02T10:00:00"));
  }

  // Each call gives a new scheduler over the same folder, so a second call acts as the next
  // launch. The callbacks read the fixture's flags when they are called, so a test can change them
  // after Make.
  std::unique_ptr<DesktopNotificationScheduler> Make() {
    return std::make_unique<DesktopNotificationScheduler>(
        [this](const engine::Notification& notification, std::string& error) {
          // False with a reason means nobody took the notification. The title is recorded only on
          // success, so `shown` lists what really reached the user.
          if (!serviceAnswers) {
            error = "no service on the session bus";
            return false;
          }
          shown.push_back(notification.Title);
          return true;
        },
        [this] { return foreground; });
  }

  engine::TempDirectory dir;
  bool foreground = false;
  bool serviceAnswers = true;
  std::vector<std::string> shown;
};

TEST_F(DesktopNotificationSchedulerTest, ADueNotificationIsShownOnceWhileTheWindowIsInTheBackground) {
  auto scheduler = Make();
  int id = scheduler->Send(Reminder("evening", "2026-03-02T10:00:30"), "daily_channel");
  scheduler->Poll();
  EXPECT_TRUE(shown.empty()) << "not yet due";
  EXPECT_EQ(scheduler->Status(id), NotificationStatus::Scheduled);

  // One second past the fire time of 10:00:30.
  RunFor(31.0);
  scheduler->Poll();
  // The second Poll must add nothing, or the title would stand in `shown` twice.
  scheduler->Poll();
  EXPECT_EQ(shown, std::vector<std::string>{"evening"});
  EXPECT_EQ(scheduler->Status(id), NotificationStatus::Delivered);
}

TEST_F(DesktopNotificationSchedulerTest, NoneIsShownWhileTheWindowIsInTheForeground) {
  auto scheduler = Make();
  int id = scheduler->Send(Reminder("evening", "2026-03-02T10:00:00"), "daily_channel");
  foreground = true;
  // Polling a due notification with the window in front settles it as delivered without showing
  // it, so the later Poll in the background finds nothing left to show.
  scheduler->Poll();
  foreground = false;
  scheduler->Poll();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(scheduler->Status(id), NotificationStatus::Delivered);
}

TEST_F(DesktopNotificationSchedulerTest, WithoutANotificationServiceItIsLoggedOnceAndShownWhenOneAnswers) {
  auto scheduler = Make();
  int id = scheduler->Send(Reminder("evening", "2026-03-02T10:00:00"), "daily_channel");
  serviceAnswers = false;
  scheduler->Poll();
  // The second failed attempt must not log again, though the booking is tried at every Poll until
  // the service answers.
  scheduler->Poll();
  EXPECT_EQ(log.Count("[Notifications] no desktop notification service answered (no service on the session bus); "
                      "\"evening\" stays booked and is shown once one does"),
            1u);
  EXPECT_EQ(scheduler->Status(id), NotificationStatus::Scheduled);
  serviceAnswers = true;
  scheduler->Poll();
  EXPECT_EQ(shown, std::vector<std::string>{"evening"});
}

TEST_F(DesktopNotificationSchedulerTest, BookingsAndChannelsOutliveTheRunAndPastOnesAreNotShownAsNew) {
  int past = 0;
  int future = 0;
  {
    // Leaving this block destroys the scheduler, which writes its bookings and channels for the
    // one made below.
    auto scheduler = Make();
    engine::NotificationChannel channel;
    channel.Id = "daily_channel";
    channel.Name = "daily_channel";
    scheduler->RegisterChannel(channel);
    past = scheduler->Send(Reminder("tonight", "2026-03-02T21:00:00"), "daily_channel");
    future = scheduler->Send(Reminder("tomorrow", "2026-03-03T21:00:00"), "daily_channel");
    int cancelled = scheduler->Send(Reminder("cancelled", "2026-03-03T21:00:00"), "daily_channel");
    scheduler->Cancel(cancelled);
  }
  // The app is started again the next morning.
  LocalClock::StartAt(At("2026-03-03T08:00:00"));
  auto scheduler = Make();
  EXPECT_EQ(scheduler->GetChannel("daily_channel").Name, "daily_channel");
  EXPECT_TRUE(scheduler->GetChannel("channel_day_1").Id.empty());
  // Its time, 21:00 on the 2nd, went by while no scheduler existed. It is settled as delivered on
  // loading, before any Poll.
  EXPECT_EQ(scheduler->Status(past), NotificationStatus::Delivered);
  EXPECT_EQ(scheduler->Status(future), NotificationStatus::Scheduled);
  // The cancelled booking had taken the id after `future`. The new one must lie beyond it, so ids
  // are not reused even when their booking is gone.
  EXPECT_GT(scheduler->Send(Reminder("new", "2026-03-04T21:00:00"), "daily_channel"), future + 1)
      << "ids are never given twice";
  scheduler->Poll();
  EXPECT_TRUE(shown.empty()) << "last night's reminder is not shown as new";

  // The clock stands exactly on the fire time: a booking is due at that moment, not only after it.
  LocalClock::StartAt(At("2026-03-03T21:00:00"));
  scheduler->Poll();
  EXPECT_EQ(shown, std::vector<std::string>{"tomorrow"});
}

TEST_F(DesktopNotificationSchedulerTest, ASeriesOfBookingsIsWrittenOnceAtTheFlushAndWhatIsLeftWhenItGoes) {
  const auto file = dir.Path() / DesktopNotificationScheduler::FILE_NAME;
  // Counts the bookings in the file on disk, not those in memory; a file not yet written counts as
  // 0.
  auto bookings = [&] {
    if (!std::filesystem::exists(file)) return std::size_t{0};
    return nlohmann::json::parse(engine::TempDirectory::ReadFile(file))["bookings"].size();
  };
  int last = 0;
  {
    auto scheduler = Make();
    engine::NotificationChannel channel;
    channel.Id = "daily_channel";
    scheduler->RegisterChannel(channel);
    for (int day = 1; day <= 40; ++day) last = scheduler->Send(Reminder("day", "2026-03-03T21:00:00"), "daily_channel");
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written while the series is booked";
    scheduler->Flush();
    EXPECT_EQ(bookings(), 40u);
    const auto written = std::filesystem::last_write_time(file);
    scheduler->Flush();
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "nothing changed: not written again";
    // One booking out and one in leave the count at 40, so the count alone could not show that
    // these changes were saved. The two Status checks on the next scheduler do: `last` is gone and
    // `last + 1` is there.
    scheduler->Cancel(last);
    scheduler->Send(Reminder("late", "2026-03-04T21:00:00"), "daily_channel");
  }
  EXPECT_EQ(bookings(), 40u) << "the cancellation and the last booking were written when the scheduler went";
  auto scheduler = Make();
  EXPECT_EQ(scheduler->Status(last), NotificationStatus::Unknown);
  EXPECT_EQ(scheduler->Status(last + 1), NotificationStatus::Scheduled);
  EXPECT_EQ(scheduler->GetChannel("daily_channel").Id, "daily_channel");
}

TEST_F(DesktopNotificationSchedulerTest, ADamagedFileStartsWithNoBookingsAndIsLogged) {
  // Valid JSON, but without the bookings and channels a written file has.
  engine::TempDirectory::WriteFile(dir.Path() / DesktopNotificationScheduler::FILE_NAME, R"({"nextId": 3})");
  auto scheduler = Make();
  EXPECT_EQ(scheduler->Status(1), NotificationStatus::Unknown);
  EXPECT_TRUE(log.ContainsSubstring("could not be read"));
  // The file's nextId of 3 is not taken over: numbering begins again at 1.
  EXPECT_EQ(scheduler->Send(Reminder("a", "2026-03-04T21:00:00"), "c"), 1);
}

TEST_F(DesktopNotificationSchedulerTest, ABadBookingIsDroppedAloneWithAWarningAndTheFileIsWrittenWithoutIt) {
  int kept = 0;
  {
    auto scheduler = Make();
    scheduler->Send(Reminder("first", "2026-03-03T21:00:00"), "daily_channel");
    kept = scheduler->Send(Reminder("second", "2026-03-04T21:00:00"), "daily_channel");
  }
  const auto file = dir.Path() / DesktopNotificationScheduler::FILE_NAME;
  nlohmann::json record = nlohmann::json::parse(engine::TempDirectory::ReadFile(file));
  // The first booking loses its title and a string is added as the third, so only the second is
  // whole. The log counts bookings from 1, hence 1 and 3 below.
  record["bookings"][0].erase("title");
  record["bookings"].push_back("not a booking");
  engine::TempDirectory::WriteFile(file, record.dump());

  auto scheduler = Make();
  EXPECT_EQ(scheduler->Status(kept - 1), NotificationStatus::Unknown);
  EXPECT_EQ(scheduler->Status(kept), NotificationStatus::Scheduled);
  EXPECT_TRUE(log.ContainsSubstring("dropped booking 1 (no \"title\")")) << testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.ContainsSubstring("dropped booking 3 (not an object)")) << testing::PrintToString(log.Lines());
  // The file parsed as a whole, so no copy is set aside; that is kept for files that do not parse.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt"));
  // No Flush came before this read: the cleaned file is written while the scheduler is being made.
  const nlohmann::json rewritten = nlohmann::json::parse(engine::TempDirectory::ReadFile(file));
  ASSERT_EQ(rewritten["bookings"].size(), 1u) << "the file now holds only what was kept";
  EXPECT_EQ(rewritten["bookings"][0]["title"], "second");
  EXPECT_GT(scheduler->Send(Reminder("new", "2026-03-05T21:00:00"), "daily_channel"), kept);
}

TEST_F(DesktopNotificationSchedulerTest, AFileThatDoesNotParseIsSetAsideAndWrittenAnewFromWhatIsHeld) {
  const auto file = dir.Path() / DesktopNotificationScheduler::FILE_NAME;
  engine::TempDirectory::WriteFile(file, R"({"nextId": 3, "channels": [], "bookings": [{"id": 1, )");
  {
    auto scheduler = Make();
    // The unreadable text is kept unchanged beside the file, and a fresh file with no bookings is
    // already in its place.
    EXPECT_EQ(engine::TempDirectory::ReadFile(file.string() + ".corrupt"),
              R"({"nextId": 3, "channels": [], "bookings": [{"id": 1, )");
    const nlohmann::json rebuilt = nlohmann::json::parse(engine::TempDirectory::ReadFile(file));
    EXPECT_TRUE(rebuilt["bookings"].empty());
    scheduler->Send(Reminder("later", "2026-03-03T21:00:00"), "daily_channel");
  }
  // Drops what the first launch logged, so that the last check sees only the second.
  log.Clear();
  auto scheduler = Make();
  EXPECT_EQ(scheduler->Status(1), NotificationStatus::Scheduled) << "the next launch reads the new file";
  EXPECT_FALSE(log.ContainsSubstring("could not be read"));
}

TEST_F(DesktopNotificationSchedulerTest, AReminderKeptForTheBackgroundStaysSoAfterARestart) {
  { Make()->Send(Reminder("evening", "2026-03-02T10:00:30"), "daily_channel"); }
  // The first scheduler was a temporary that has already gone and saved its booking.
  // ShowInForeground must have been saved with it as false, or the Poll below would show the
  // reminder.
  auto scheduler = Make();
  RunFor(31.0);
  foreground = true;
  scheduler->Poll();
  EXPECT_TRUE(shown.empty()) << "not shown over the window";
}

}  // namespace

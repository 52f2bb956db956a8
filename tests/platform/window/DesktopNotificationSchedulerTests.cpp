#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/LocalClock.h"
#include "engine/storage/AppStorage.h"
#include "platform/desktop/DesktopNotificationScheduler.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using desktop::DesktopNotificationScheduler;
using engine::LocalClock;
using engine::NotificationStatus;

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
  DesktopNotificationSchedulerTest() {
    engine::AppStorage::OpenIn(engine::Engine::Current(), dir.Path());
    LocalClock::StartAt(At("2026-03-02T10:00:00"));
  }

  std::unique_ptr<DesktopNotificationScheduler> Make() {
    return std::make_unique<DesktopNotificationScheduler>(
        [this](const engine::Notification& notification, std::string& error) {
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

  RunFor(31.0);
  scheduler->Poll();
  scheduler->Poll();
  EXPECT_EQ(shown, std::vector<std::string>{"evening"});
  EXPECT_EQ(scheduler->Status(id), NotificationStatus::Delivered);
}

TEST_F(DesktopNotificationSchedulerTest, NoneIsShownWhileTheWindowIsInTheForeground) {
  auto scheduler = Make();
  int id = scheduler->Send(Reminder("evening", "2026-03-02T10:00:00"), "daily_channel");
  foreground = true;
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
  EXPECT_EQ(scheduler->Status(past), NotificationStatus::Delivered);
  EXPECT_EQ(scheduler->Status(future), NotificationStatus::Scheduled);
  EXPECT_GT(scheduler->Send(Reminder("new", "2026-03-04T21:00:00"), "daily_channel"), future + 1)
      << "ids are never given twice";
  scheduler->Poll();
  EXPECT_TRUE(shown.empty()) << "last night's reminder is not shown as new";

  LocalClock::StartAt(At("2026-03-03T21:00:00"));
  scheduler->Poll();
  EXPECT_EQ(shown, std::vector<std::string>{"tomorrow"});
}

TEST_F(DesktopNotificationSchedulerTest, ADamagedFileStartsWithNoBookingsAndIsLogged) {
  engine::TempDirectory::WriteFile(dir.Path() / DesktopNotificationScheduler::FILE_NAME, R"({"nextId": 3})");
  auto scheduler = Make();
  EXPECT_EQ(scheduler->Status(1), NotificationStatus::Unknown);
  EXPECT_TRUE(log.ContainsSubstring("could not be read"));
  EXPECT_EQ(scheduler->Send(Reminder("a", "2026-03-04T21:00:00"), "c"), 1);
}

}  // namespace

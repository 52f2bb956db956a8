/*
 * Runs AndroidNotificationScheduler through JNI against a Java test double and checks both sides
 * of the boundary. The scheduler's answers are checked directly, while what it passed to Java is
 * read back as text, one line per call. That record is static state in the Java class, so it
 * outlives a test and is reset before each one. The last two tests cover Java methods that throw
 * and a class that does not exist.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/device/LocalClock.h"
#include "platform/android/AndroidNotificationScheduler.h"
#include "platform/android/JavaStrings.h"
#include "platform/android/JavaVm.h"
#include "support/EngineFixture.h"

namespace {

using android::AndroidNotificationScheduler;
using engine::NotificationStatus;

constexpr const char* DOUBLE = "com/quelmar/app/LocalNotifications";

// The double's static helpers.
void CallDouble(const char* name, const char* signature, const char* argument = nullptr) {
  JNIEnv* env = android::CurrentJniEnv();
  jclass type = env->FindClass(DOUBLE);
  jmethodID method = env->GetStaticMethodID(type, name, signature);
  // The signature has to match this choice: "()V" when the argument is null,
  // "(Ljava/lang/String;)V" when it is given.
  if (argument != nullptr) {
    env->CallStaticVoidMethod(type, method, android::NewJavaString(env, argument));
  } else {
    env->CallStaticVoidMethod(type, method);
  }
  // A void Java method can report failure only through a pending exception, so it has to be asked
  // for here.
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(type);
}

// Splits the double's record into one entry per line. An empty record gives an empty list, and a
// final line break adds no extra entry.
std::vector<std::string> DoubleCalls() {
  JNIEnv* env = android::CurrentJniEnv();
  jclass type = env->FindClass(DOUBLE);
  jmethodID method = env->GetStaticMethodID(type, "TestCalls", "()Ljava/lang/String;");
  auto result = static_cast<jstring>(env->CallStaticObjectMethod(type, method));
  EXPECT_FALSE(env->ExceptionCheck());
  auto text = android::ToUtf8(env, result);
  env->DeleteLocalRef(type);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AndroidNotificationSchedulerTest : public ::testing::Test {
 protected:
  AndroidNotificationSchedulerTest() { engine::Log::SetConsoleOutput(false); }
  ~AndroidNotificationSchedulerTest() override { engine::Log::SetConsoleOutput(true); }
  void SetUp() override { CallDouble("TestReset", "()V"); }

  testsupport::LogCapture log;
};

TEST_F(AndroidNotificationSchedulerTest, ChannelsBookingsCancelsAndStatusReachTheNotificationManager) {
  AndroidNotificationScheduler scheduler(DOUBLE);
  ASSERT_TRUE(scheduler.HasJavaClass());
  // This lookup is recorded too, as the first entry of the expected list.
  EXPECT_TRUE(scheduler.GetChannel("daily_channel").Id.empty()) << "not registered yet";

  engine::NotificationChannel channel;
  channel.Id = "daily_channel";
  channel.Name = "daily_channel";
  channel.Description = "Generic notifications";
  // The 4 and the final 1 in the expected registerChannel entry are not set here, so they do not
  // come from this test's values.
  channel.CanBypassDnd = channel.CanShowBadge = channel.EnableLights = channel.EnableVibration = true;
  scheduler.RegisterChannel(channel);
  auto known = scheduler.GetChannel("daily_channel");
  EXPECT_EQ(known.Id, "daily_channel");
  EXPECT_EQ(known.Description, "Generic notifications");

  engine::Notification notification;
  // Title and text hold multi-byte UTF-8 characters, so a wrong string conversion in either
  // direction shows up in the record.
  notification.Title = "Zap zap! ⚡";
  notification.Text = "Thử ngay";
  notification.SmallIcon = "icon_0";
  notification.LargeIcon = "icon_1";
  notification.Number = 1;
  notification.ShouldAutoCancel = true;
  notification.ShowInForeground = false;
  // The local hour 21 must come back as T21:00:00 in the send entry, which would expose a time
  // zone shift.
  notification.FireTimeTicks = engine::LocalClock::FromFields(2026, 3, 10, 21, 0, 0);
  int id = scheduler.Send(notification, "daily_channel");
  EXPECT_EQ(id, 100);
  EXPECT_EQ(scheduler.Status(id), NotificationStatus::Scheduled);
  scheduler.Cancel(id);
  EXPECT_EQ(scheduler.Status(id), NotificationStatus::Unknown);

  std::vector<std::string> expected = {
      "getChannel(daily_channel)",
      "registerChannel(daily_channel|daily_channel|Generic notifications|4|true|true|true|true|1)",
      "getChannel(daily_channel)",
      "send(daily_channel|Zap zap! ⚡|Thử ngay|icon_0|icon_1|1|true|false|2026-03-10T21:00:00)",
      "status(100)",
      "cancel(100)",
      "status(100)"};
  EXPECT_EQ(DoubleCalls(), expected);
}

TEST_F(AndroidNotificationSchedulerTest, AJavaFailureIsLoggedAndAnswersSafeValues) {
  AndroidNotificationScheduler scheduler(DOUBLE);
  CallDouble("TestThrowIn", "(Ljava/lang/String;)V", "send");
  // Both failures are armed before the first call, so the exception from send must be cleared
  // before status makes its own JNI calls.
  CallDouble("TestThrowIn", "(Ljava/lang/String;)V", "status");
  EXPECT_EQ(scheduler.Send(engine::Notification{}, "daily_channel"), 0);
  EXPECT_EQ(scheduler.Status(1), NotificationStatus::Unavailable);
  EXPECT_TRUE(log.ContainsSubstring("AndroidNotificationScheduler: send failed: java.lang.IllegalStateException"));
}

TEST_F(AndroidNotificationSchedulerTest, AMissingJavaClassDisablesNotificationsWithALogLine) {
  AndroidNotificationScheduler scheduler("com/quelmar/app/NoSuchClass");
  EXPECT_FALSE(scheduler.HasJavaClass());
  // A missing class gives the same answers as a throwing one: id 0 and Unavailable, not the
  // Unknown of a cancelled id.
  EXPECT_EQ(scheduler.Send(engine::Notification{}, "daily_channel"), 0);
  EXPECT_EQ(scheduler.Status(1), NotificationStatus::Unavailable);
  EXPECT_TRUE(log.ContainsSubstring("Java class com/quelmar/app/NoSuchClass not found"));
}

}  // namespace

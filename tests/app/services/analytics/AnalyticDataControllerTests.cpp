/*
 * Runs launches of AnalyticDataController over a temporary data directory and checks the counts in
 * memory, the JSON record on disk and the calls a recording bridge receives. A launch test first
 * writes a record or sets the calendar and then calls LoadRecord; that order matters because the
 * launch reads both the file and the clock. The launch sends the snapshot of an earlier run before
 * it raises the counts, and it also saves the record and stores a new snapshot. Tables cover
 * session numbering, unusable files and the day of the app's life, and separate tests check
 * AnalyticClock's day arithmetic at the ends of its range.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/device/LocalClock.h"
#include "tests/app/services/analytics/AnalyticTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::UtcTicks;
using nlohmann::json;
using quelmar::AnalyticData;
using quelmar::AnalyticDataController;
using quelmar::AnalyticHelper;

// Parsing throws on malformed JSON, so a test that reads the record this way also fails when the
// file is missing its end or is not JSON.
json StoredRecord(const std::filesystem::path& path) { return json::parse(engine::TempDirectory::ReadFile(path)); }

class AnalyticDataControllerTest : public AnalyticsTest {};

TEST_F(AnalyticDataControllerTest, TheFirstLaunchCreatesTheRecordAndSendsTheFirstOpenEvent) {
  LoadRecord();

  EXPECT_TRUE(log.Contains("LoadLocalData"));
  EXPECT_TRUE(log.Contains("FirstOpenEvent ===========>>>>>>>>>>>>>>"));
  // Fatal, because the checks below dereference Data(), which needs a loaded record.
  ASSERT_TRUE(controller->IsLoaded());
  EXPECT_EQ(controller->OpenCount(), 1);
  EXPECT_EQ(controller->AnalyticsSessionCount(), 1);
  EXPECT_EQ(controller->RetentionDay(), 1);
  // Exact equality is possible because the calendar's time is a plain value held by the test and
  // moves only when a test assigns to it.
  EXPECT_EQ(controller->Data()->firstInstallUtcTicks, *calendar.utcNow);
  EXPECT_EQ(bridge->EventsNamed("first_loading_complete").size(), 1u);
  EXPECT_TRUE(bridge->EventsNamed("end_session").empty()) << "no earlier run left a snapshot";

  // The file is turned back into an AnalyticData and compared by value, so key order and spacing
  // in the JSON do not matter.
  auto stored = StoredRecord(RecordPath()).get<AnalyticData>();
  EXPECT_EQ(stored, *controller->Data());
}

// Starts from session 4 with a pending snapshot of 6 plays. The snapshot's event reports 4 + 1 = 5
// and the launch then raises the stored count to 5 as well, so both name the same number. Sending
// it after the count was raised would report 6.
TEST_F(AnalyticDataControllerTest, LaunchSendsThePreviousSnapshotThenStoresAFreshOneAndSyncsTheCounts) {
  auto& preferences = engine::AppStorage::Preferences();
  preferences.SetInt(AnalyticHelper::PENDING_END_V1_KEY, 1);
  preferences.SetInt(AnalyticHelper::PENDING_END_PLAY_KEY, 6);
  // The install time is set to the present, which puts the record on day 1; that is the third
  // number in the sync calls below.
  WriteRecord(R"({"openCount": 3, "analyticsSessionCount": 4, "firstLanguageSetupCompleted": true,
                 "totalInterAdsShown": 2, "totalNativeAdsShown": 5,
                 "firstInstallUtcTicks": )" +
              std::to_string(*calendar.utcNow) + "}");

  LoadRecord();

  // Fatal, because the next lines index the first event.
  ASSERT_EQ(bridge->events.size(), 1u) << "not the first launch: no first-open event";
  EXPECT_EQ(bridge->events[0].name, "end_session");
  EXPECT_EQ(bridge->events[0].parameters.at("Session"), "5") << "read before this launch counts its session";
  EXPECT_EQ(bridge->events[0].parameters.at("Total_play"), "6");
  EXPECT_EQ(controller->AnalyticsSessionCount(), 5);
  EXPECT_EQ(controller->OpenCount(), 4);

  // Only the tail is compared, since the end_session event was recorded earlier. The interstitial
  // sync carries its total 2, session 5, day 1 and the interstitial total again; the native one
  // carries its own total 5 and ends with the interstitial total 2.
  std::vector<std::string> syncs(bridge->calls.end() - 5, bridge->calls.end());
  EXPECT_EQ(syncs, (std::vector<std::string>{"SyncAdDisplayPlacement()", "SyncAdDisplayPlacement()",
                                             "SyncInterDisplayCount(2,5,1,2)", "SyncAdDisplayPlacement()",
                                             "SyncNativeDisplayCount(5,5,1,2)"}));
  EXPECT_EQ(preferences.GetInt(AnalyticHelper::PENDING_END_V1_KEY), 1) << "a fresh snapshot for this run";
  // The old snapshot held 6 plays, so a 0 here proves that it was replaced and not merely left in
  // place.
  EXPECT_EQ(preferences.GetInt(AnalyticHelper::PENDING_END_PLAY_KEY), 0);
}

// A second Start returns an already completed task and changes nothing. Without that guard the
// open count would become 2 for a single launch.
TEST_F(AnalyticDataControllerTest, StartRunsOnlyOnce) {
  LoadRecord();
  auto again = controller->Start();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(controller->OpenCount(), 1);
  EXPECT_EQ(bridge->EventsNamed("first_loading_complete").size(), 1u);
}

// Changes each kind of value once, compares the file with memory, then launches again over the
// same directory. The second launch may add only its own open and session; the rest must come back
// as saved.
TEST_F(AnalyticDataControllerTest, CountersAreSavedWholeAndReadBackByTheNextLaunch) {
  LoadRecord();
  controller->RegisterInterstitialImpression();
  controller->RegisterInterstitialImpression();
  controller->RegisterNativeAdImpression();
  controller->SetCountPlayGame(3);
  controller->SetIsPassFirstGameplay(true);
  controller->SetFirstLanguageSetupCompleted(true);
  // A copy by value, so it still holds the first run's numbers after the second launch.
  AnalyticData afterRun = *controller->Data();

  EXPECT_EQ(StoredRecord(RecordPath()).get<AnalyticData>(), afterRun) << "each change is saved at once";

  // Opening the storage again and composing new services acts as a new process: what the second
  // launch knows must come from the files.
  engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
  Compose();
  LoadRecord();

  EXPECT_EQ(controller->TotalInterAdsShown(), 2);
  EXPECT_EQ(controller->TotalNativeAdsShown(), 1);
  EXPECT_EQ(controller->CountPlayGame(), 3);
  EXPECT_TRUE(controller->IsPassFirstGameplay());
  EXPECT_TRUE(controller->FirstLanguageSetupCompleted());
  EXPECT_EQ(controller->Data()->firstInstallUtcTicks, afterRun.firstInstallUtcTicks) << "set only once";
  // One for each of the two launches. The session count follows because the language flag was set
  // during the first run.
  EXPECT_EQ(controller->OpenCount(), 2);
  EXPECT_EQ(controller->AnalyticsSessionCount(), 2);
}

// Calls made before loading are dropped, not queued, and the getters answer with zeros or false.
// SaveData must not write either: it would put empty values over whatever an earlier run had
// stored.
TEST_F(AnalyticDataControllerTest, BeforeTheRecordIsLoadedNothingIsCountedOrSaved) {
  controller->RegisterInterstitialImpression();
  controller->RegisterNativeAdImpression();
  controller->SetCountPlayGame(4);
  controller->SetIsPassFirstGameplay(true);
  controller->SetFirstLanguageSetupCompleted(true);
  controller->SaveData();

  EXPECT_FALSE(controller->IsLoaded());
  EXPECT_EQ(controller->TotalInterAdsShown(), 0);
  EXPECT_EQ(controller->TotalNativeAdsShown(), 0);
  EXPECT_EQ(controller->CountPlayGame(), 0);
  EXPECT_FALSE(controller->IsPassFirstGameplay());
  EXPECT_FALSE(controller->FirstLanguageSetupCompleted());
  EXPECT_EQ(controller->OpenCount(), 0);
  EXPECT_EQ(controller->AnalyticsSessionCount(), 0);
  EXPECT_EQ(controller->RetentionDay(), 0);
  EXPECT_FALSE(std::filesystem::exists(RecordPath()));
}

// 2147483647 is the largest 32-bit signed value, and adding one to it in that type is undefined
// behaviour in C++, so the counters must stop there. The launch tries to raise the first two and
// the impression the third. The language flag is set so that the session count really takes the
// raising path.
TEST_F(AnalyticDataControllerTest, CountersAtTheLimitOfTheirTypeStayThere) {
  WriteRecord(R"({"openCount": 2147483647, "analyticsSessionCount": 2147483647,
                 "firstLanguageSetupCompleted": true, "totalInterAdsShown": 2147483647})");
  LoadRecord();
  controller->RegisterInterstitialImpression();
  EXPECT_EQ(controller->OpenCount(), 2147483647);
  EXPECT_EQ(controller->AnalyticsSessionCount(), 2147483647);
  EXPECT_EQ(controller->TotalInterAdsShown(), 2147483647);
}

// Checks the limit in memory and in the file, then launches again to see that the saved value is
// still accepted. A count that wrapped round would come back negative.
TEST_F(AnalyticDataControllerTest, APlayCountedAtTheLimitStaysThereAndTheNextLaunchKeepsTheRecord) {
  WriteRecord(R"({"openCount": 8, "analyticsSessionCount": 8, "firstLanguageSetupCompleted": true,
                 "countPlayGame": 2147483647})");
  LoadRecord();
  controller->CountPlayedGame();
  RunFrames(2);
  EXPECT_EQ(controller->CountPlayGame(), 2147483647);
  EXPECT_EQ(StoredRecord(RecordPath()).at("countPlayGame"), 2147483647);

  // A new controller starts without a loaded record, so the counts checked below have to come from
  // the file.
  controller = std::make_shared<AnalyticDataController>(calendar.Clock());
  quelmar::ServiceLocator::Instance().Register<AnalyticDataController>(controller);
  LoadRecord();
  // The stored 8 became 9 at the first launch and 10 at this one; a record started afresh would
  // give 1.
  EXPECT_EQ(controller->OpenCount(), 10) << "the record was read back, not set aside";
  EXPECT_EQ(controller->CountPlayGame(), 2147483647);
  EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / "analytic.data.corrupt"));
}

// Install times from a damaged record at the ends of the tick range still fall on their day, exactly.
TEST(AnalyticClockTest, DayNumbersAtTheEndsOfTheTickRangeAreExact) {
  // The sum of an extreme tick value and an offset does not fit in 64 bits, so the expected day is
  // computed in 128. The __extension__ marker keeps GCC and Clang quiet about the non-standard
  // type in pedantic builds.
  __extension__ typedef __int128 Wide;
  constexpr std::int64_t DAY = quelmar::AnalyticClock::TICKS_PER_DAY;
  constexpr std::int64_t SECOND = quelmar::AnalyticClock::TICKS_PER_SECOND;
  // Integer division in C++ rounds towards zero, while day numbers must round down. One tick
  // before day 0 gives -1 / DAY = 0 with a negative remainder, which the correction turns into day
  // -1.
  auto floorDay = [DAY](Wide ticks) {
    Wide day = ticks / DAY;
    if (ticks % DAY < 0) --day;
    return static_cast<std::int64_t>(day);
  };
  for (std::int64_t ticks : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    // No offset, 14 hours ahead and 12 hours behind, in seconds. At the largest tick the positive
    // offset passes the 64-bit range, and at the smallest the negative one does.
    for (std::int64_t offset : {std::int64_t{0}, std::int64_t{50'400}, std::int64_t{-43'200}}) {
      const auto clock = quelmar::AnalyticClock::Fixed(0, offset);
      EXPECT_EQ(clock.LocalDayNumber(ticks), floorDay(Wide{ticks} + Wide{offset} * SECOND)) << ticks << " " << offset;
    }
  }
  // The system clock's zone lookup gets the same ends (years no calendar of the C library reaches).
  const auto system = quelmar::AnalyticClock::System();
  // Only the side of day 0 is checked, because the exact day depends on the time zone of the
  // machine running the test.
  EXPECT_LE(system.LocalDayNumber(std::numeric_limits<std::int64_t>::min()), 0);
  EXPECT_GT(system.LocalDayNumber(std::numeric_limits<std::int64_t>::max()), 0);
}

// The local clock belongs to the running engine; the fixture's engine is the one it moves.
class AnalyticLocalClockTest : public AnalyticsTest {};

TEST_F(AnalyticLocalClockTest, TheSystemClockKeepsTheDeviceLocalClocksDate) {
  // In zones that follow the United States rules, daylight saving time starts on March 8, 2026, so
  // the two days have different offsets there. The date has to be right on both.
  for (int day : {2, 16}) {
    // Half an hour before midnight: an offset that is an hour too far ahead would move the date to
    // the next day.
    const std::int64_t local = engine::LocalClock::FromFields(2026, 3, day, 23, 30, 0);
    engine::LocalClock::StartAt(local);
    const auto clock = quelmar::AnalyticClock::System();
    EXPECT_EQ(clock.LocalDayNumber(clock.utcNowTicks()), local / engine::LocalClock::TICKS_PER_DAY) << day;
  }
}

// Session numbering over launches: the stored record before the launch, and what the launch makes of it.
struct LaunchCase {
  // Also becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* label;
  const char* storedRecord;  // null: no file yet
  int openCount;
  int sessionCount;
  // The flag as it stands after the launch, which can differ from the stored one.
  bool languageDone;
  bool firstOpenSent;
};
// GoogleTest finds this by argument lookup and prints the label in failure messages instead of the
// struct's raw bytes.
void PrintTo(const LaunchCase& testCase, std::ostream* out) { *out << testCase.label; }

class AnalyticSessionNumberTest : public AnalyticsTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(AnalyticSessionNumberTest, CountsTheLaunch) {
  const LaunchCase& launch = GetParam();
  // With no record written, the directory looks as it does before the very first launch.
  if (launch.storedRecord != nullptr) WriteRecord(launch.storedRecord);

  LoadRecord();

  EXPECT_EQ(controller->OpenCount(), launch.openCount);
  EXPECT_EQ(controller->AnalyticsSessionCount(), launch.sessionCount);
  EXPECT_EQ(controller->FirstLanguageSetupCompleted(), launch.languageDone);
  EXPECT_EQ(bridge->EventsNamed("first_loading_complete").size(), launch.firstOpenSent ? 1u : 0u);
  EXPECT_EQ(StoredRecord(RecordPath()).get<AnalyticData>(), *controller->Data());
}

// A stored session of 0 first takes the old open count, and a recorded play or a passed first
// gameplay sets the language flag; the session then gains one if the flag is set. So 5 opens with
// session 0 give session 5 without the flag and 5 + 1 = 6 with it, while session 1 without flag or
// play stays 1. The first-open event goes out in the cases where the launch brings the open count
// to 1.
INSTANTIATE_TEST_SUITE_P(
    Launches, AnalyticSessionNumberTest,
    ::testing::Values(LaunchCase{"FirstLaunchEver", nullptr, 1, 1, false, true},
                      LaunchCase{"OlderRecordTakesItsOpenCountAsSession",
                                 R"({"openCount": 5, "analyticsSessionCount": 0})", 6, 5, false, false},
                      LaunchCase{"OlderRecordOfAUserWhoChoseALanguage",
                                 R"({"openCount": 5, "analyticsSessionCount": 0, "firstLanguageSetupCompleted": true})",
                                 6, 6, true, false},
                      LaunchCase{"NoLanguageNoPlayStaysAtSessionOne", R"({"openCount": 3, "analyticsSessionCount": 1})",
                                 4, 1, false, false},
                      LaunchCase{"PlayedWithoutTheLanguageFlagGetsIt",
                                 R"({"openCount": 2, "analyticsSessionCount": 1, "countPlayGame": 1})", 3, 2, true,
                                 false},
                      LaunchCase{"PassedTheFirstGameplayGetsTheFlag",
                                 R"({"openCount": 2, "analyticsSessionCount": 1, "isPassFirstGameplay": true})", 3, 2,
                                 true, false},
                      LaunchCase{"AfterTheLanguageChoiceEveryLaunchCounts",
                                 R"({"openCount": 7, "analyticsSessionCount": 4, "firstLanguageSetupCompleted": true})",
                                 8, 5, true, false},
                      LaunchCase{"ANegativeSessionOfANeverOpenedRecordBecomesOne",
                                 R"({"openCount": 0, "analyticsSessionCount": -2})", 1, 1, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Files that cannot be used: each loads as absent, is set aside unread and the record starts fresh.
struct BadFileCase {
  const char* label;
  const char* bytes;
};
void PrintTo(const BadFileCase& testCase, std::ostream* out) { *out << testCase.label; }

class AnalyticBadFileTest : public AnalyticsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(AnalyticBadFileTest, StartsAFreshRecordAndKeepsTheBadFileAside) {
  // Built from a C string, so the content ends at the first zero byte and a case cannot contain
  // one.
  const std::string bytes = GetParam().bytes;
  WriteRecord(bytes);

  LoadRecord();

  EXPECT_EQ(controller->OpenCount(), 1);
  EXPECT_EQ(controller->AnalyticsSessionCount(), 1);
  EXPECT_EQ(bridge->EventsNamed("first_loading_complete").size(), 1u) << "a fresh record is a first launch";
  // The bytes must match exactly: the file is kept as it was found, not rewritten from whatever
  // could be parsed.
  EXPECT_EQ(engine::TempDirectory::ReadFile(dataDir.Path() / "analytic.data.corrupt"), bytes);
  EXPECT_EQ(StoredRecord(RecordPath()).get<AnalyticData>(), *controller->Data());
  EXPECT_TRUE(log.ContainsSubstring("analytic.data"));
}

// The cases fail at different stages: text that does not parse, JSON that is not an object, fields
// of the wrong type, and well-formed numbers that no count can have. 4294967296 is 2 to the power
// 32, so cutting it to 32 bits would give 0 and pass for a record never opened; the range has to
// be checked before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Files, AnalyticBadFileTest,
    ::testing::Values(BadFileCase{"Empty", ""}, BadFileCase{"Truncated", R"({"openCount": 3, "analyticsSess)"},
                      BadFileCase{"NotJson", "\x01\x02 garbage"}, BadFileCase{"Array", "[1, 2, 3]"},
                      BadFileCase{"Null", "null"}, BadFileCase{"CountAsText", R"({"openCount": "3"})"},
                      BadFileCase{"CountOutOfRange", R"({"openCount": 4294967296})"},
                      BadFileCase{"FlagAsNumber", R"({"firstLanguageSetupCompleted": 1})"},
                      BadFileCase{"MapWithTextKeys", R"({"countCallxxx": {"x": 1}})"},
                      BadFileCase{"NegativeOpenCount", R"({"openCount": -4, "analyticsSessionCount": 2})"},
                      BadFileCase{"NegativeInterstitialTotal", R"({"openCount": 3, "totalInterAdsShown": -1})"}),
    [](const auto& info) { return std::string(info.param.label); });

// The day of the app's life, by local calendar dates whatever the hour.
struct RetentionCase {
  const char* label;
  std::int64_t installUtc;
  std::int64_t nowUtc;
  std::int64_t offsetSeconds;
  // The install date itself is day 1, so this is the difference between the two local dates plus
  // one.
  int expectedDay;
};
void PrintTo(const RetentionCase& testCase, std::ostream* out) { *out << testCase.label; }

class AnalyticRetentionDayTest : public AnalyticsTest, public ::testing::WithParamInterface<RetentionCase> {};

TEST_P(AnalyticRetentionDayTest, CountsCalendarDaysFromTheInstallDate) {
  const RetentionCase& retention = GetParam();
  *calendar.offsetSeconds = retention.offsetSeconds;
  *calendar.utcNow = retention.installUtc;
  // The first launch stores the calendar's present time as the install time, so the clock must
  // stand at the install moment here. It moves on only afterwards, and RetentionDay reads it
  // afresh.
  LoadRecord();
  *calendar.utcNow = retention.nowUtc;
  EXPECT_EQ(controller->RetentionDay(), retention.expectedDay);
}

constexpr std::int64_t SEVEN_HOURS = 7 * 3600;

// Dates count, not elapsed hours. A week later at 8:00 instead of 9:00 is under seven full days,
// yet May 1 to May 8 gives 7 + 1 = 8. Seven hours ahead, 23:50 and 00:10 UTC are 06:50 and 07:10
// on one local date, so the day stays 1. February 28 to March 1 in a leap year is 2 + 1 = 3, and a
// clock behind the install date is held at 1.
INSTANTIATE_TEST_SUITE_P(
    Days, AnalyticRetentionDayTest,
    ::testing::Values(
        RetentionCase{"SameMoment", UtcTicks(2024, 5, 1, 12), UtcTicks(2024, 5, 1, 12), 0, 1},
        RetentionCase{"LateOnTheInstallDay", UtcTicks(2024, 5, 1, 0, 5), UtcTicks(2024, 5, 1, 23, 55), 0, 1},
        // 23:50 and 00:10 local time, seven hours ahead of UTC.
        RetentionCase{"TwentyMinutesAcrossLocalMidnight", UtcTicks(2024, 5, 1, 16, 50), UtcTicks(2024, 5, 1, 17, 10),
                      SEVEN_HOURS, 2},
        RetentionCase{"AcrossUtcMidnightButNotLocal", UtcTicks(2024, 5, 1, 23, 50), UtcTicks(2024, 5, 2, 0, 10),
                      SEVEN_HOURS, 1},
        RetentionCase{"AWeekLater", UtcTicks(2024, 5, 1, 9), UtcTicks(2024, 5, 8, 8), 0, 8},
        RetentionCase{"OverALeapDay", UtcTicks(2024, 2, 28, 9), UtcTicks(2024, 3, 1, 9), 0, 3},
        RetentionCase{"ClockSetBackBeforeTheInstall", UtcTicks(2024, 5, 10, 9), UtcTicks(2024, 5, 1, 9), 0, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// With the calendar at 0 the launch stores 0 as the install time, which counts as no install time.
// The day is then 0 and not 1, so it cannot be taken for the install day.
TEST_F(AnalyticDataControllerTest, RetentionDayIsZeroWithoutAnInstallTime) {
  calendar.utcNow = std::make_shared<std::int64_t>(0);
  controller = std::make_shared<AnalyticDataController>(calendar.Clock());
  quelmar::ServiceLocator::Instance().Register<AnalyticDataController>(controller);
  LoadRecord();
  EXPECT_EQ(controller->Data()->firstInstallUtcTicks, 0);
  EXPECT_EQ(controller->RetentionDay(), 0);
}

class AnalyticDataControllerWithoutHelperTest : public AnalyticDataControllerTest {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp.
  AnalyticDataControllerWithoutHelperTest() { withAnalyticHelper = false; }
};

// The missing helper makes a step of the launch fail, and the failure ends up in the log. It must
// not stop the rest: a lost event is acceptable, but an uncounted launch would put later session
// numbers out of step.
TEST_F(AnalyticDataControllerWithoutHelperTest, AFailingAnalyticsStepStillCountsAndSavesTheLaunch) {
  LoadRecord();

  EXPECT_EQ(controller->OpenCount(), 1);
  EXPECT_EQ(controller->AnalyticsSessionCount(), 1);
  EXPECT_EQ(StoredRecord(RecordPath()).get<AnalyticData>(), *controller->Data());
  EXPECT_TRUE(log.ContainsSubstring("has not been registered"));
}

}  // namespace

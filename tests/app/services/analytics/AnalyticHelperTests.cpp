/*
 * Checks the events AnalyticHelper passes to the native bridge and the end-of-session snapshot it
 * keeps in the preferences. Parameters of an event are merged over common ones taken from the
 * record controller, so the expected values depend on whether a test loads the record first. Plays
 * update the session's totals and the stored snapshot, and a later flush turns that snapshot into
 * one end_session event and removes its keys. The last group repeats this path over whole
 * launches, with GameSingleton composing the services and a new engine for each launch over one
 * data directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/core/GameSingleton.h"
#include "app/core/ModeType.h"
#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "tests/app/services/analytics/AnalyticTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using quelmar::AnalyticHelper;
using quelmar::EventData;
using quelmar::ModeType;

// The values are text, as events carry them. The order is session number, day of the app's life,
// interstitials shown.
EventData Common(const std::string& session, const std::string& rd, const std::string& adInter) {
  return {{"Session", session}, {"RD", rd}, {"Ad_Inter", adInter}};
}

// Values in own win over those in base, the same rule the helper's merge follows. The base is
// taken by value, so the caller's map stays unchanged.
EventData With(EventData base, const EventData& own) {
  for (const auto& [key, value] : own) base[key] = value;
  return base;
}

class AnalyticHelperTest : public AnalyticsTest {
 protected:
  engine::PreferencesStore& Preferences() { return engine::AppStorage::Preferences(); }
  // The preferences as the next process would read them from disk.
  engine::PreferencesStore PreferencesOnDisk() const {
    // A separate store over the same file sees only what was saved; a value merely set in the
    // running store does not show up here.
    return engine::PreferencesStore(dataDir.Path() / "preferences.json");
  }
};

// ---- Events and their parameters ----

struct EventCase {
  const char* label;
  std::function<void(AnalyticHelper&)> send;
  const char* eventName;
  // Only what the event adds to the common parameters. Naming a common key here replaces its
  // expected value, as the end_session cases do with the session.
  EventData ownParameters;
};
void PrintTo(const EventCase& testCase, std::ostream* out) { *out << testCase.label; }

class AnalyticEventTest : public AnalyticHelperTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticEventTest, SendsItsNameWithItsOwnAndTheCommonParameters) {
  // A record on its fourth session, second day, with two interstitials shown.
  *calendar.utcNow = analyticstest::UtcTicks(2024, 6, 2, 10);
  // The launch raises the stored session 3 to 4 because the language flag is set, and an install
  // one date earlier makes it day 2. With the stored interstitial total this gives the common
  // values 4, 2 and 2 expected below.
  WriteRecord(R"({"openCount": 3, "analyticsSessionCount": 3, "firstLanguageSetupCompleted": true,
                 "totalInterAdsShown": 2, "firstInstallUtcTicks": )" +
              std::to_string(analyticstest::UtcTicks(2024, 6, 1, 10)) + "}");
  LoadRecord();
  // Drops what the launch itself recorded, so that the count of one below covers just the event
  // under test.
  bridge->Clear();

  GetParam().send(*helper);

  ASSERT_EQ(bridge->events.size(), 1u);
  EXPECT_EQ(bridge->events[0].name, GetParam().eventName);
  // The whole map is compared, so an unexpected extra parameter fails as well as a missing one.
  EXPECT_EQ(bridge->events[0].parameters, With(Common("4", "2", "2"), GetParam().ownParameters));
}

// Edge cases sit beside the plain ones: a missing frame or language still sends its key with empty
// text, 2.5 seconds become 3, and negative times become 0. The end_session cases expect session 4
// + 1 = 5 where the other events carry 4.
INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticEventTest,
    ::testing::Values(
        EventCase{
            "OpenScene", [](AnalyticHelper& a) { a.OpenViewEvent("GameView"); }, "open_scene", {{"name", "GameView"}}},
        EventCase{"FirstOpen", [](AnalyticHelper& a) { a.FirstOpenEvent(); }, "first_loading_complete", {}},
        EventCase{"LoadingRoundsHalfUp", [](AnalyticHelper& a) { a.LoadingEvent(2.5); }, "loading", {{"time", "3"}}},
        EventCase{"LoadingOfNoTime", [](AnalyticHelper& a) { a.LoadingEvent(-0.2); }, "loading", {{"time", "0"}}},
        EventCase{"OpenCategory",
                  [](AnalyticHelper& a) { a.OpenCategoryEvent("Clipper"); },
                  "open_category",
                  {{"Category_name", "Clipper"}}},
        EventCase{"SwitchFrame",
                  [](AnalyticHelper& a) { a.SwitchFrameEvent("welcome back"); },
                  "switch_frame",
                  {{"Name", "welcome back"}}},
        EventCase{"SwitchToAMissingFrame",
                  [](AnalyticHelper& a) { a.SwitchFrameEvent(std::nullopt); },
                  "switch_frame",
                  {{"Name", ""}}},
        EventCase{"PlayContent",
                  [](AnalyticHelper& a) { a.PlayContentEvent("Gun_3"); },
                  "play_content",
                  {{"Content_name", "Gun_3"}}},
        EventCase{"SettingsChange",
                  [](AnalyticHelper& a) { a.SettingsChangeEvent("vi"); },
                  "settings_change",
                  {{"Language", "vi"}}},
        EventCase{"SettingsChangeWithoutALanguage",
                  [](AnalyticHelper& a) { a.SettingsChangeEvent(std::nullopt); },
                  "settings_change",
                  {{"Language", ""}}},
        // Its own "Session" is the stored count plus one and replaces the common one.
        EventCase{"EndSession",
                  [](AnalyticHelper& a) { a.EndSessionEvent(2, 3, 65); },
                  "end_session",
                  {{"Session", "5"}, {"Total_content", "2"}, {"Total_play", "3"}, {"time", "65"}}},
        EventCase{"EndSessionOfANegativeTime",
                  [](AnalyticHelper& a) { a.EndSessionEvent(0, 0, -4); },
                  "end_session",
                  {{"Session", "5"}, {"Total_content", "0"}, {"Total_play", "0"}, {"time", "0"}}},
        EventCase{"GameEventWithCommonParametersOnly",
                  [](AnalyticHelper& a) { a.LogGameEvent("af_inters_ad_eligible"); },
                  "af_inters_ad_eligible",
                  {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Before loading, the session is sent as 0 and not raised to 1. The end_session event still adds
// one to the stored count, so it reports 0 + 1 = 1.
TEST_F(AnalyticHelperTest, EventsBeforeTheRecordIsLoadedCarryZeroCommonParameters) {
  helper->OpenViewEvent("FirstView");
  helper->EndSessionEvent(1, 1, 1);

  ASSERT_EQ(bridge->events.size(), 2u);
  EXPECT_EQ(bridge->events[0].parameters, With(Common("0", "0", "0"), {{"name", "FirstView"}}));
  EXPECT_EQ(bridge->events[1].parameters.at("Session"), "1");
}

TEST_F(AnalyticHelperTest, WithoutAnyRecordControllerTheCommonParametersAreZero) {
  EXPECT_EQ(helper->GetCommonParams(), Common("0", "0", "0"));
}

TEST_F(AnalyticHelperTest, TheCommonSessionIsAtLeastOneOnceTheRecordIsLoaded) {
  // A negative session number is a damaged record: it is set aside and a fresh one starts at session 1.
  WriteRecord(R"({"analyticsSessionCount": -5, "firstLanguageSetupCompleted": true})");
  LoadRecord();
  ASSERT_EQ(controller->AnalyticsSessionCount(), 1);
  EXPECT_EQ(helper->GetCommonParams().at("Session"), "1");
}

// The merge goes one way: RD given by the caller replaces the common one, the untouched keys stay,
// and an absent map yields the common parameters alone.
TEST_F(AnalyticHelperTest, SpecificParametersReplaceCommonOnesOfTheSameKey) {
  EXPECT_EQ(helper->MergeWithCommonParams(EventData{{"RD", "x"}, {"Extra", "y"}}),
            (EventData{{"Session", "0"}, {"RD", "x"}, {"Ad_Inter", "0"}, {"Extra", "y"}}));
  EXPECT_EQ(helper->MergeWithCommonParams(std::nullopt), Common("0", "0", "0"));
}

TEST_F(AnalyticHelperTest, SwitchFrameHandsTheScreenNameToTheNativeLibraryBeforeTheEvent) {
  helper->SwitchFrameEvent("Home");
  // Events and sync calls share one ordered list, so this comparison also fixes that the placement
  // goes out before the event.
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"SyncAdDisplayPlacement(Home)", "LogEvent(switch_frame)"}));
  EXPECT_EQ(helper->CurrentAnalyticsFrame(), "Home");
}

TEST_F(AnalyticHelperTest, WithoutABridgeEventsAreDroppedWithAWarning) {
  // Made without the fixture's bridge. An event must then cost no more than a log entry, since
  // callers send events in the middle of their own work.
  AnalyticHelper detached;
  EXPECT_NO_THROW(detached.OpenViewEvent("FirstView"));
  EXPECT_TRUE(log.ContainsSubstring("no native bridge"));
}

// ---- Names of categories and contents ----

struct NameCase {
  ModeType mode;
  // Counted from 0, while the number in the content name counts from 1.
  int displayIndex;
  const char* category;
  const char* content;
};
void PrintTo(const NameCase& testCase, std::ostream* out) { *out << testCase.content; }

// No engine or storage is set up, because the functions under test are static and work on their
// arguments alone.
class AnalyticNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AnalyticNameTest, NamesTheCategoryAndTheContent) {
  EXPECT_EQ(AnalyticHelper::ModeTypeToOpenCategoryName(GetParam().mode), GetParam().category);
  EXPECT_EQ(AnalyticHelper::BuildPlayContentNameFromModeDisplay(GetParam().mode, GetParam().displayIndex),
            GetParam().content);
}

// A mode without a name of its own falls back to its number, so 7 gives "7" and "7_1". For the
// largest int, adding one has to happen in a wider type: the name ends in 2147483648, which an int
// cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnalyticNameTest,
    ::testing::Values(NameCase{ModeType::StunGun, 1, "Taser", "Taser_2"}, NameCase{ModeType::Gun, 2, "Gun", "Gun_3"},
                      NameCase{ModeType::Bomb, 9, "Bomb", "Bomb_10"},
                      NameCase{ModeType::HairClipper, 0, "Clipper", "Clipper_1"},
                      NameCase{static_cast<ModeType>(7), 0, "7", "7_1"},
                      NameCase{ModeType::Gun, std::numeric_limits<int>::max(), "Gun", "Gun_2147483648"}));

// ---- Whole seconds ----

class AnalyticRoundingTest : public ::testing::TestWithParam<std::pair<double, std::int32_t>> {};

TEST_P(AnalyticRoundingTest, RoundsHalfUpAndNeverBelowZero) {
  EXPECT_EQ(AnalyticHelper::RoundTotalSessionSeconds(GetParam().first), GetParam().second);
}

// Halves go up, so 0.5 gives 1 and 2.5 gives 3, while 2.49 stays at 2. Converting NaN or a value
// outside the range to an integer is undefined in C++, so those need an answer before the
// conversion: NaN and negative infinity give 0, and 1e12 and infinity give the largest 32-bit
// value.
INSTANTIATE_TEST_SUITE_P(Seconds, AnalyticRoundingTest,
                         ::testing::Values(std::pair{0.0, 0}, std::pair{-3.0, 0}, std::pair{0.4, 0}, std::pair{0.5, 1},
                                           std::pair{2.49, 2}, std::pair{2.5, 3}, std::pair{59.999, 60},
                                           std::pair{std::nan(""), 0},
                                           std::pair{std::numeric_limits<double>::infinity(), 2147483647},
                                           std::pair{-std::numeric_limits<double>::infinity(), 0},
                                           std::pair{1e12, 2147483647}));

// ---- Session of a run and its snapshot ----

TEST_F(AnalyticHelperTest, PlaysCountDistinctContentsAndEveryPlayAndAreStoredAtOnce) {
  // Comes first because starting a session clears the plays counted so far.
  helper->StartAnalyticsSession();
  helper->PlayContentEvent(AnalyticHelper::BuildPlayContentNameFromModeDisplay(ModeType::Gun, 0));
  helper->PlayContentEvent(AnalyticHelper::BuildPlayContentNameFromModeDisplay(ModeType::Gun, 0));
  helper->PlayContentEvent(AnalyticHelper::BuildPlayContentNameFromModeDisplay(ModeType::StunGun, 1));
  // The fourth play. The names so far are Gun_1 twice and Taser_2 once, so there are two distinct
  // contents, and the empty name adds to the plays only.
  helper->RegisterSessionPlayContent("");

  // Nothing above asks for a save, so finding the numbers on disk shows that each play writes the
  // snapshot itself. They would survive a process that is killed without notice.
  auto onDisk = PreferencesOnDisk();
  EXPECT_EQ(onDisk.GetInt(AnalyticHelper::PENDING_END_V1_KEY), 1);
  EXPECT_EQ(onDisk.GetInt(AnalyticHelper::PENDING_END_CONTENT_KEY), 2) << "an empty name is no content";
  EXPECT_EQ(onDisk.GetInt(AnalyticHelper::PENDING_END_PLAY_KEY), 4) << "but it is a play";
}

// The 3 seconds before the start must not count, and the 10 after it must, even though a time
// scale of 0 stops scaled time. Measuring from the engine's start would give 13, and scaled time
// would give 0.
TEST_F(AnalyticHelperTest, TheSnapshotTimeIsRealTimeSinceTheSessionBegan) {
  RunFor(3.0);
  helper->StartAnalyticsSession();
  Eng().GetTime().SetTimeScale(0.0);
  RunFor(10.0);
  helper->PersistEndSessionSnapshotToDisk();
  EXPECT_EQ(PreferencesOnDisk().GetInt(AnalyticHelper::PENDING_END_TIME_KEY), 10);
}

TEST_F(AnalyticHelperTest, StartingTheSessionForgetsEarlierPlays) {
  helper->PlayContentEvent("Gun_1");
  helper->StartAnalyticsSession();
  EXPECT_EQ(helper->SessionUniqueContentCount(), 0u);
  EXPECT_EQ(helper->SessionTotalPlay(), 0);
}

// A marker with another value is neither sent nor cleaned up, so the flush leaves data it does not
// recognise as it is.
TEST_F(AnalyticHelperTest, WithNothingPendingTheFlushSendsNothing) {
  Preferences().SetInt(AnalyticHelper::PENDING_END_V1_KEY, 2);
  helper->FlushPendingEndSessionFromDisk();
  EXPECT_TRUE(bridge->events.empty());
  EXPECT_TRUE(Preferences().HasKey(AnalyticHelper::PENDING_END_V1_KEY)) << "only the value 1 marks a snapshot";
}

struct PendingCase {
  const char* label;
  // Either of two keys set to 1 marks a pending snapshot; the numbers are read from the same keys
  // in both cases.
  const char* markerKey;
};
void PrintTo(const PendingCase& testCase, std::ostream* out) { *out << testCase.label; }

class AnalyticFlushTest : public AnalyticHelperTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(AnalyticFlushTest, SendsTheSnapshotOnceAndRemovesEveryKey) {
  auto& preferences = Preferences();
  preferences.SetInt(GetParam().markerKey, 1);
  preferences.SetInt(AnalyticHelper::PENDING_END_PLAY_KEY, 3);
  preferences.SetInt(AnalyticHelper::PENDING_END_TIME_KEY, 42);
  // Saved first so that the keys really are in the file. Otherwise their absence at the end would
  // not prove that the flush removed them.
  preferences.Save();

  helper->FlushPendingEndSessionFromDisk();
  // The second call finds no marker and sends nothing, which keeps one run from being reported
  // twice.
  helper->FlushPendingEndSessionFromDisk();

  ASSERT_EQ(bridge->events.size(), 1u);
  EXPECT_EQ(bridge->events[0].name, "end_session");
  // The record is not loaded here, so the session is 0 + 1 = 1 and the other common values are 0.
  // The content key was never set and is sent as 0.
  EXPECT_EQ(bridge->events[0].parameters,
            With(Common("1", "0", "0"), {{"Total_content", "0"}, {"Total_play", "3"}, {"time", "42"}}))
      << "an absent count is 0";
  // Checked in the file, because a removal that stayed in memory would let the next process send
  // the same snapshot again.
  auto onDisk = PreferencesOnDisk();
  for (std::string_view key : {AnalyticHelper::PENDING_END_V1_KEY, AnalyticHelper::PENDING_END_FLAG_KEY,
                               AnalyticHelper::PENDING_END_CONTENT_KEY, AnalyticHelper::PENDING_END_PLAY_KEY,
                               AnalyticHelper::PENDING_END_TIME_KEY}) {
    EXPECT_FALSE(onDisk.HasKey(key)) << key;
  }
}

// The keys are spelled out instead of taken from the constants. Changing a constant's text
// therefore fails here, as it would leave snapshots already stored on devices unfound.
INSTANTIATE_TEST_SUITE_P(Markers, AnalyticFlushTest,
                         ::testing::Values(PendingCase{"Current", "analytics_pending_end_v1"},
                                           PendingCase{"Older", "analytics_pending_end_flag"}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Ad display data ----

TEST_F(AnalyticHelperTest, SyncsPassTheStoredSessionCountUnraisedBeforeTheRecordIsLoaded) {
  helper->SwitchFrameEvent("Home");
  bridge->Clear();
  helper->SyncAllAdDisplayParamsToNative();
  // A full sync sends the placement once by itself and once more before each of the two counts,
  // which makes five calls. The session goes out as the stored 0, not raised to 1.
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"SyncAdDisplayPlacement(Home)", "SyncAdDisplayPlacement(Home)",
                                                     "SyncInterDisplayCount(0,0,0,0)", "SyncAdDisplayPlacement(Home)",
                                                     "SyncNativeDisplayCount(0,0,0,0)"}));
}

TEST_F(AnalyticHelperTest, EachInterstitialAndNativeImpressionIsCountedThenSynced) {
  // Needed because impressions are not counted until the record is loaded; both totals would stay
  // at 0.
  LoadRecord();
  helper->SwitchFrameEvent("gameplay");
  bridge->Clear();

  helper->PrepareInterDisplayedForAndroid();
  helper->PrepareInterDisplayedForAndroid();
  helper->SyncNativeDisplayCountAfterImpression();

  // The first number is the total of the ad's own kind, already including the impression just
  // made, and the last is the interstitial total. So the second interstitial sends 2 and 2, and
  // the native ad sends 1 and 2. Session and day are both 1, as on a first launch.
  EXPECT_EQ(bridge->calls,
            (std::vector<std::string>{"SyncAdDisplayPlacement(gameplay)", "SyncInterDisplayCount(1,1,1,1)",
                                      "SyncAdDisplayPlacement(gameplay)", "SyncInterDisplayCount(2,1,1,2)",
                                      "SyncAdDisplayPlacement(gameplay)", "SyncNativeDisplayCount(1,1,1,2)"}));
  EXPECT_EQ(controller->TotalInterAdsShown(), 2);
  EXPECT_EQ(controller->TotalNativeAdsShown(), 1);
  // Later events take the new total from the same record, without another launch.
  helper->LogGameEvent("af_inters_ad_eligible");
  EXPECT_EQ(bridge->events.back().parameters.at("Ad_Inter"), "2");
}

// ---- Across launches, composed by the root object ----

// Each launch is a fresh engine (a fresh process clock) over the same data directory, with the root
// object composing the services as the launch scene does.
class AnalyticLaunchesTest : public ::testing::Test {
 protected:
  // Console output is a setting of the whole process, so TearDown has to switch it back on for the
  // tests that follow.
  void SetUp() override { engine::Log::SetConsoleOutput(false); }
  void TearDown() override {
    // The engine goes before the console is switched back on, so anything logged while it shuts
    // down stays quiet too.
    _engine.reset();
    engine::Log::SetConsoleOutput(true);
  }

  void Launch() {
    // The old engine must be gone before the next one opens the same data directory. The bridge is
    // cleared after that, so calls made during the shutdown do not count for the new launch.
    _engine.reset();
    bridge->Clear();
    engine::EngineOptions options;
    options.dataDirectory = dataDir.Path();
    _engine = std::make_unique<engine::Engine>(std::move(options));
    // The factory returns the same bridge at each launch, which lets a test read the events of
    // whichever launch came last. It must be set before the scene creates the root object.
    quelmar::GameSingleton::SetBridgeFactory([this] { return bridge; });
    _engine->Scenes().RegisterScene(
        "Launch", [] { engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>(); });
    _engine->Scenes().LoadScene("Launch");
    // Resolving straight after the scene is loaded relies on the root object registering its
    // services as it is created.
    auto start = quelmar::ServiceLocator::Instance().Resolve<quelmar::AnalyticDataController>().Start();
    _engine->RunFrames(2);
    // A fatal check only leaves this function, not the test, so callers wrap Launch in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(start.IsCompleted());
  }
  AnalyticHelper& Analytics() { return quelmar::ServiceLocator::Instance().Resolve<AnalyticHelper>(); }
  engine::Engine& Eng() { return *_engine; }

  // Shared by the launches of a test, since it carries the record and the snapshot from one to the
  // next. Declared before the engine, so it is also destroyed after it.
  engine::TempDirectory dataDir;
  std::shared_ptr<testsupport::RecordingBridge> bridge = std::make_shared<testsupport::RecordingBridge>();

 private:
  std::unique_ptr<engine::Engine> _engine;
};

// Two plays of Gun_1 and one of Taser_2 make 2 contents and 3 plays over 65 seconds, and the
// second launch reports them. It reads the stored session 1 before raising it, so the event says 1
// + 1 = 2, while the common values underneath are session 1, day 1 and no interstitials.
TEST_F(AnalyticLaunchesTest, TheSnapshotOfOneRunIsSentAsEndSessionByTheNext) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_TRUE(bridge->EventsNamed("end_session").empty());
  Analytics().PlayContentEvent("Gun_1");
  Analytics().PlayContentEvent("Gun_1");
  Analytics().PlayContentEvent("Taser_2");
  Eng().RunFor(65.0);
  // The plays stored their snapshots right after the launch, when almost no time had passed.
  // Pausing writes a new one with the 65 seconds in it.
  Eng().SetPaused(true);

  ASSERT_NO_FATAL_FAILURE(Launch());

  auto ends = bridge->EventsNamed("end_session");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].parameters, With(Common("1", "1", "0"),
                                     {{"Session", "2"}, {"Total_content", "2"}, {"Total_play", "3"}, {"time", "65"}}));
}

// The launch itself stores a snapshot, so a run that ends at once is still reported, with zeros,
// and not skipped.
TEST_F(AnalyticLaunchesTest, ARunWithoutPlaysStillLeavesASnapshotForTheNextLaunch) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(Launch());

  auto ends = bridge->EventsNamed("end_session");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].parameters.at("Total_content"), "0");
  EXPECT_EQ(ends[0].parameters.at("Total_play"), "0");
  EXPECT_EQ(ends[0].parameters.at("time"), "0");
}

TEST_F(AnalyticLaunchesTest, GoingToTheBackgroundWritesTheSnapshotAndComingBackDoesNot) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  Analytics().PlayContentEvent("Bomb_1");
  Eng().RunFor(5.0);

  Eng().SetPaused(true);
  // Opened afresh from the file, because the process may be ended in the background and only saved
  // values would remain.
  engine::PreferencesStore afterPause(dataDir.Path() / "preferences.json");
  EXPECT_EQ(afterPause.GetInt(AnalyticHelper::PENDING_END_TIME_KEY), 5);

  Eng().RunFor(5.0);
  Eng().SetPaused(false);
  engine::PreferencesStore afterResume(dataDir.Path() / "preferences.json");
  // Still the 5 seconds written at the pause: returning to the foreground leaves the stored
  // snapshot alone.
  EXPECT_EQ(afterResume.GetInt(AnalyticHelper::PENDING_END_TIME_KEY), 5);
}

// Neither the test nor Launch starts the session by name, so the 4 seconds can only be measured
// from a start made by the root object.
TEST_F(AnalyticLaunchesTest, TheRootStartsTheSessionWhenItIsCreated) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  Eng().RunFor(4.0);
  quelmar::GameSingleton::PersistEndSessionSnapshotForNextLaunch();
  EXPECT_EQ(engine::AppStorage::Preferences().GetInt(AnalyticHelper::PENDING_END_TIME_KEY), 4);
  EXPECT_TRUE(quelmar::ServiceLocator::Instance().IsRegistered<quelmar::AnalyticDataController>());
}

}  // namespace

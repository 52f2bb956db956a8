/*
 * Runs the whole app without a window on a manual clock and checks the bomb screen's timer,
 * countdown, explosion popup, cancel and pause. The fixture launches the app and plays a script of
 * taps up to the bomb view, while listeners note when beeps, haptic pulses, torch calls and the
 * popup happen. A test then taps, moves the clock to a chosen moment and compares those times with
 * the moment the countdown began. The listeners sit on shared engine objects and read the host's
 * clock, so they are added after the host is built and removed before it is destroyed.
 */
#include "app/modes/bomb/BombGameViewController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/assets/AddressableLoader.h"
#include "app/core/ServiceLocator.h"
#include "app/modes/bomb/BombController.h"
#include "app/modes/bomb/BombExplosionPopup.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "app/services/settings/SettingPopup.h"
#include "app/views/PopupStackManager.h"
#include "app/views/SimpleViewController.h"
#include "content/ContentRegistry.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/tasks/UnobservedFailures.h"
#include "engine/ui/Popup.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/HeadlessRunner.h"
#include "platform/desktop/program/Script.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Compared with the full address of each played sound; if the app's beep moves to another address,
// the beep list stays empty and the beep counts fail.
constexpr const char* BEEP = "Assets/SFX/Bomb/Bomb_Beep.wav";

// From a fresh launch to the first bomb's view, with the interstitials that would stand in the way off.
constexpr const char* OPEN_BOMB_VIEW = R"(
remote inter_welcome false
remote inter_home_category false
remote inter_category_item false
remote inter_ingame false
wait 6.5
tap LanguagePopup/en-US
tap LanguagePopup/nextButton
wait 1.5
tap WelcomeView/nextButton
wait 1
tap SelectModeView/Bomb
wait 1
tap SelectPreviewItemView/Item1
wait 1
)";

// The whole app, headless on the manual clock, opened on the bomb view.
class BombGameViewTest : public ::testing::Test {
 protected:
  // The order matters: the asset folder is prepared before the host is built, the listeners are in
  // place before Launch, and the script runs last.
  void SetUp() override {
    engine::Log::SetConsoleOutput(false);
    // The process id and the test's name keep test processes that run side by side out of each
    // other's data folder.
    _data = fs::temp_directory_path() / ("quelmar-bomb-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_data);
    desktop::AppHostOptions options;
    options.content = content::ForApp();
    options.headless = true;
    options.dataDir = _data.string();
    PrepareAssets();
    host = std::make_unique<desktop::AppHost>(options);
    ASSERT_TRUE(host->Error().empty()) << host->Error();
    _haptics = engine::HapticsPlayer::Instance().AddListener([this](const engine::HapticPattern& pattern) {
      haptics.push_back({Now(), pattern.amplitude});
    });
    // Notes the time of a torch call but not its arguments, so switching on and switching off
    // would both be counted.
    host->Native().SetRecorder([this](const quelmar::SimulatedNativeRecord& record) {
      if (record.name == "ActiveFlashLight") torchTimes.push_back(record.time);
    });
    _popups = engine::Popup::AddShowHideListener([this](const engine::Popup& popup, bool shown) {
      // The conditional picks which of the two times is assigned. A second opening overwrites the
      // first, so the values belong to the latest round.
      if (popup.DisplayName() == "BombExplosionPopup") (shown ? popupShownAt : popupHiddenAt) = Now();
    });
    // Takes the sound's own start time rather than the time at which the listener is called.
    _sounds = engine::SoundManager::Instance().AddListener([this](const engine::PlayedSound& sound) {
      if (sound.address == BEEP) _beeps.push_back(sound.startTime);
    });
    host->Launch();
    Run(OPEN_BOMB_VIEW);
    // A fatal failure inside Run ends only Run, not SetUp, so the view and its bomb are checked
    // again before a test uses them.
    ASSERT_NE(Controller(), nullptr);
    ASSERT_NE(Controller()->GetBombController(), nullptr);
  }

  // GoogleTest calls this even after a fatal failure in SetUp. The listeners go first because
  // their callbacks use this fixture and its host, and the host goes before the folders it was
  // given.
  void TearDown() override {
    engine::HapticsPlayer::Instance().RemoveListener(_haptics);
    engine::Popup::RemoveShowHideListener(_popups);
    engine::SoundManager::Instance().RemoveListener(_sounds);
    host.reset();
    // With an error code the removal does not throw, so a leftover folder cannot fail a test that
    // has passed.
    std::error_code error;
    fs::remove_all(_data, error);
    if (!_assets.empty()) fs::remove_all(_assets, error);
    // The variable belongs to the process, so left set it would point the next test's app at a
    // folder that has just been deleted.
    unsetenv(std::string(content::ASSET_DIR_VARIABLE).c_str());
    engine::Log::SetConsoleOutput(true);
  }

  // Tests that need a different explosion clip say so before the app starts.
  virtual std::optional<std::string> ClipBytes() const { return std::nullopt; }

  // With ClipBytes, an asset folder like the generated one whose clip holds those bytes.
  void PrepareAssets() {
    // ClipBytes is virtual and is reached from SetUp, not from a constructor, so the override of a
    // derived fixture is the one called.
    const auto bytes = ClipBytes();
    if (!bytes) return;
    const fs::path generated = QUELMAR_ASSET_DIR;
    // Built from _data, which must therefore be set first. The result lies beside the data folder,
    // not inside it.
    _assets = _data.string() + "-assets";
    fs::remove_all(_assets);
    fs::create_directories(_assets / "video");
    for (const auto& entry : fs::directory_iterator(generated)) {
      // The video folder is left out of the copy and holds just the replacement clip, so other
      // clips are absent in such a test.
      if (entry.path().filename() == "video") continue;
      fs::copy(entry.path(), _assets / entry.path().filename(), fs::copy_options::recursive);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the app can read it.
    std::ofstream(_assets / "video" / "Bomb_Explosion.mp4", std::ios::binary) << *bytes;
    setenv(std::string(content::ASSET_DIR_VARIABLE).c_str(), _assets.c_str(), 1);
  }

  // Parses and plays a script against the host. A bad command or a failed step is reported as a
  // test failure, but the calling test goes on after it.
  void Run(const std::string& script) {
    auto parsed = desktop::ParseScript(script);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    std::string failure;
    ASSERT_TRUE(desktop::HeadlessRunner::Execute(*host, parsed.commands, failure)) << failure;
  }
  void RunFor(double seconds) { host->Engine().RunFor(seconds); }
  // Seconds on the host's clock. Tests often run for a target time minus Now(), which lands on a
  // fixed moment however much time the taps and waits before it took.
  double Now() const { return host->Engine().GetTime().TimeSinceStart(); }

  // Looks the view up afresh on each call and gives null when it is not registered.
  quelmar::BombGameViewController* Controller() const {
    auto* view = quelmar::ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>().GetView("BombGameView");
    return view != nullptr ? view->Object().GetComponent<quelmar::BombGameViewController>() : nullptr;
  }
  std::string TimeText() const {
    auto* object = desktop::SceneObjectPath::Resolve("BombGameView/timeText", true);
    auto text = object != nullptr ? desktop::SceneObjectPath::ShownText(*object) : std::nullopt;
    // A missing object or text becomes a readable word, so the comparison fails with a clear
    // message instead of a crash.
    return text.value_or("(none)");
  }
  bool Active(const std::string& path) const {
    auto* object = desktop::SceneObjectPath::Resolve(path, true);
    // False for a path that finds nothing as well as for an inactive object.
    return object != nullptr && object->ActiveInHierarchy();
  }
  std::vector<double> BeepsSince(double time) const {
    std::vector<double> beeps;
    for (double at : _beeps) {
      // The small slack keeps a beep that falls exactly on the given time from being lost to
      // rounding.
      if (at >= time - 1e-9) beeps.push_back(at);
    }
    return beeps;
  }
  // Taps start and gives the time the countdown began (the tap's frame).
  double Start() {
    Run("tap BombGameView/startButton");
    return Now();
  }
  void SetTimeTo(int seconds) {
    // Counts up from the initial 5, so it is right only on a timer not yet changed: 10 takes one
    // tap and 15 takes two. The 0.4 s wait outlasts the 0.35 s click guard, without which the next
    // tap would be refused.
    for (int time = 5; time < seconds; time += 5) Run("tap BombGameView/addTimeButton\nwait 0.4");
  }

  std::unique_ptr<desktop::AppHost> host;
  struct Pulse {
    double time;
    float amplitude;
  };
  std::vector<Pulse> haptics;
  std::vector<double> torchTimes;
  // Empty until the popup first opens, so tests can also use it to show that no explosion came.
  std::optional<double> popupShownAt;
  std::optional<double> popupHiddenAt;

 private:
  fs::path _data;
  fs::path _assets;
  int _haptics = 0;
  int _popups = 0;
  int _sounds = 0;
  std::vector<double> _beeps;
};

TEST_F(BombGameViewTest, TheTimerStartsAtFiveAndStepsByFiveNeverBelowFive) {
  EXPECT_EQ(TimeText(), "00:05");
  Run("tap BombGameView/subTimeButton\nwait 0.4");
  EXPECT_EQ(TimeText(), "00:05");
  EXPECT_EQ(Controller()->NumTime(), 5);
  Run("tap BombGameView/addTimeButton\nwait 0.4\ntap BombGameView/addTimeButton\nwait 0.4");
  EXPECT_EQ(TimeText(), "00:15");
  Run("tap BombGameView/subTimeButton\nwait 0.4");
  EXPECT_EQ(TimeText(), "00:10");
  // A second tap within the click guard's 0.35 s is refused.
  Run("tap BombGameView/addTimeButton\ntap BombGameView/addTimeButton\nwait 0.4");
  EXPECT_EQ(TimeText(), "00:15");
}

TEST_F(BombGameViewTest, ATenSecondCountdownBeepsEachSecondThenOpensThePopupAndExplodes) {
  SetTimeTo(10);
  const float baseScale = Controller()->GetBombController()->Object().GetTransform().localScale.x;
  // Created after the time is set, so it holds the lines of the countdown and not those of the
  // launch.
  testsupport::LogCapture log;
  const double start = Start();
  EXPECT_EQ(TimeText(), "00:10");
  EXPECT_FALSE(Active("BombGameView/startButton"));
  EXPECT_FALSE(Active("BombGameView/addTimeButton"));
  EXPECT_TRUE(Active("BombGameView/cancelCountdownButton"));
  RunFor(0.5);
  // Half a second into the countdown the bomb has grown by 0.05 over its rest scale.
  EXPECT_NEAR(Controller()->GetBombController()->Object().GetTransform().localScale.x, baseScale + 0.05f, 1e-3);
  for (int shown = 9; shown >= 1; --shown) {
    // Moves to just after the tick that shows this number: 1.02 s after the start for 9, and 9.02
    // s for 1.
    RunFor(start + (10 - shown) + 0.02 - Now());
    EXPECT_EQ(TimeText(), std::string("00:0") + std::to_string(shown)) << "at " << Now() - start;
  }
  const auto beeps = BeepsSince(start);
  // Nine beeps for ten seconds, at 1 to 9 s; the tenth second brings the explosion instead.
  ASSERT_EQ(beeps.size(), 9u);
  for (std::size_t i = 0; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i] - start, static_cast<double>(i + 1), 0.02);

  EXPECT_FALSE(popupShownAt);
  RunFor(start + 10.1 - Now());
  ASSERT_TRUE(popupShownAt);
  // The popup opens half a second ahead of the explosion, while the pulse and the torch wait for
  // the full 10 s.
  EXPECT_NEAR(*popupShownAt - start, 9.5, 0.02);
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_NEAR(haptics[0].time - start, 10.0, 0.02);
  EXPECT_FLOAT_EQ(haptics[0].amplitude, 1.0f);
  ASSERT_EQ(torchTimes.size(), 1u);
  EXPECT_NEAR(torchTimes[0] - start, 10.0, 0.02);
  EXPECT_TRUE(log.Contains("<color=#ffeb04>Bommmmmm:</color>"));
  EXPECT_FALSE(Active("BombGameView/cancelCountdownButton"));
  EXPECT_TRUE(Controller()->GetBombController()->Object().ActiveSelf());
  // The bomb is still there 0.1 s after the explosion and gone by 0.3 s, so it is hidden with a
  // short delay.
  RunFor(0.2);
  EXPECT_FALSE(Controller()->GetBombController()->Object().ActiveSelf());
  // 00:00 is never shown, and no beep follows the last one.
  RunFor(2.0);
  EXPECT_EQ(TimeText(), "00:01");
  EXPECT_EQ(BeepsSince(start).size(), 9u);
}

TEST_F(BombGameViewTest, TheCloseButtonComesOnlyAfterTheClipAndClosingBringsTheBombBack) {
  SetTimeTo(10);
  const float baseScale = Controller()->GetBombController()->Object().GetTransform().localScale.x;
  const double start = Start();
  // Between the popup's opening at 9.5 s and the explosion at 10 s, so the popup is already up.
  RunFor(start + 9.9 - Now());
  Run("expect-popup BombExplosionPopup");
  EXPECT_FALSE(Active("BombExplosionPopup/hidePopupButton"));
  EXPECT_TRUE(Active("BombExplosionPopup/videoDisplay"));
  // The clip is 2.5 s long: the button waits for its end.
  RunFor(*popupShownAt + 2.3 - Now());
  EXPECT_FALSE(Active("BombExplosionPopup/hidePopupButton"));
  // Brings the clock to 2.7 s after the opening, past the clip's 2.5 s.
  RunFor(0.4);
  ASSERT_TRUE(Active("BombExplosionPopup/hidePopupButton"));
  Run("tap BombExplosionPopup/hidePopupButton\nwait 0.5");
  ASSERT_TRUE(popupHiddenAt);
  auto bomb = Controller()->GetBombController();
  EXPECT_TRUE(bomb->Object().ActiveSelf());
  // The countdown changes the bomb's scale, so closing must put it back or the next round would
  // start from a swollen bomb.
  EXPECT_FLOAT_EQ(bomb->Object().GetTransform().localScale.x, baseScale);
  EXPECT_EQ(TimeText(), "00:10");
  EXPECT_TRUE(Active("BombGameView/startButton"));
  EXPECT_FALSE(Active("BombGameView/countDownGameUI"));
  // And another round goes as the first.
  const double again = Start();
  RunFor(1.05);
  EXPECT_EQ(TimeText(), "00:09");
  // Counting from the second start leaves out the nine beeps of the first round.
  EXPECT_EQ(BeepsSince(again).size(), 1u);
}

TEST_F(BombGameViewTest, CancelStopsTheBeepsAndShowsTheChosenTime) {
  SetTimeTo(10);
  const double start = Start();
  RunFor(3.2);
  EXPECT_EQ(TimeText(), "00:07");
  Run("tap BombGameView/cancelCountdownButton");
  EXPECT_EQ(TimeText(), "00:10");
  EXPECT_FALSE(Controller()->IsRunning());
  EXPECT_FALSE(Active("BombGameView/countDownGameUI"));
  EXPECT_TRUE(Active("BombGameView/startButton"));
  const std::size_t beeps = BeepsSince(start).size();
  // Left running, the countdown would have beeped at 4, 5, 6, 7 and 8 s within this wait.
  RunFor(5.0);
  EXPECT_EQ(BeepsSince(start).size(), beeps);
  EXPECT_EQ(TimeText(), "00:10");
  EXPECT_FALSE(popupShownAt);
  EXPECT_TRUE(haptics.empty());
}

TEST_F(BombGameViewTest, TheCountdownHoldsWhileTheSettingsAreOpenAndGoesOnRightAfter) {
  SetTimeTo(10);
  testsupport::LogCapture log;
  const double start = Start();
  RunFor(2.5);
  EXPECT_EQ(TimeText(), "00:08");
  // Publishes the pause directly, without opening the settings popup, so the countdown's answer to
  // the event is tested alone.
  engine::BroadcastChannel::Publish(quelmar::PauseEvent{true});
  RunFor(3.0);
  EXPECT_EQ(TimeText(), "00:08");
  // The third tick fell due at 3 s, inside the pause, so it is held back rather than dropped.
  EXPECT_EQ(BeepsSince(start).size(), 2u);
  EXPECT_TRUE(log.Contains("BombGameView - Pause Is Displaying"));
  engine::BroadcastChannel::Publish(quelmar::PauseEvent{false});
  // The held tick follows at the next 0.05 s poll.
  RunFor(0.07);
  EXPECT_EQ(TimeText(), "00:07");
  EXPECT_EQ(BeepsSince(start).size(), 3u);
}

// A clip that cannot be read: the popup gives its close button after a short wait, and the app goes on.
class BrokenClipBombGameViewTest : public BombGameViewTest {
 protected:
  // Plain text under the clip's file name, so the file is found but cannot be decoded.
  std::optional<std::string> ClipBytes() const override { return std::string("not a video at all"); }
};

TEST_F(BrokenClipBombGameViewTest, ThePopupOffersItsCloseButtonAfterAShortWait) {
  testsupport::LogCapture log;
  const double start = Start();
  // With the initial 5 s the popup is due at 4.5 s, so at 4.8 s it is open and the close delay is
  // still running.
  RunFor(start + 4.8 - Now());
  ASSERT_TRUE(popupShownAt);
  EXPECT_TRUE(log.ContainsSubstring("VideoPlayer: cannot play 'Assets/Art_Video/BombExplosion/Bomb_Explosion.mp4'"));
  EXPECT_FALSE(Active("BombExplosionPopup/hidePopupButton"));
  // Uses the popup's own constant with 0.3 s to spare, so the test follows a change of the delay.
  RunFor(*popupShownAt + 0.3 + quelmar::BombExplosionPopup::FAILED_CLIP_CLOSE_DELAY_SECONDS - Now());
  ASSERT_TRUE(Active("BombExplosionPopup/hidePopupButton"));
  Run("tap BombExplosionPopup/hidePopupButton\nwait 0.5");
  EXPECT_EQ(TimeText(), "00:05");
  EXPECT_TRUE(Active("BombGameView/startButton"));
}

// Needs no app, as FormatTime is static: 125 s is 2 minutes and 5 seconds, and -3 is clamped to
// zero.
TEST(BombControllerTest, ShowsMinutesAndSecondsAndNothingBelowZero) {
  EXPECT_EQ(quelmar::BombController::FormatTime(5), "00:05");
  EXPECT_EQ(quelmar::BombController::FormatTime(125), "02:05");
  EXPECT_EQ(quelmar::BombController::FormatTime(0), "00:00");
  EXPECT_EQ(quelmar::BombController::FormatTime(-3), "00:00");
}

}  // namespace

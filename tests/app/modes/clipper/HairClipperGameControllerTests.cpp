// The hair clipper screen on the manual clock: one play and loops with their haptic pulses, the delay
// countdown, stop and cancel, item switching with the strip, the back button and the screen's ads.

#include "app/modes/clipper/HairClipperGameController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/GameViewInitializers.h"
#include "app/ui/CustomDropdownDO.h"
#include "content/views/HairClipperGameViewTemplate.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/EventRouter.h"
#include "engine/ui/Toggle.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::HairClipperGameController;
using quelmar::ModeType;

// Item i's buzz lasts 1.5 + 0.5 i seconds, so each item is told apart by its length too.
double ClipSeconds(int itemIndex) { return 1.5 + 0.5 * itemIndex; }

// Opens the clipper view over a small catalogue made for the test, in which nine of the ten items
// have a sound of known length. A test opens an item, taps or publishes an event, moves the clock,
// and reads the outcome from the sound history, the noted haptic pulses and the active state of
// the buttons.
class ClipperTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    assets.WriteFile("fonts/font.ttf");
    assets.AddFont(std::string(quelmar::GameplaySelectItemScroller::FontMaterialAddress(ModeType::HairClipper)),
                   "fonts/font.ttf", 64);
    // Item 10 has no sound: its load fails.
    for (int i = 0; i < 9; ++i) {
      // File names count from 0 while addresses count from 1: index 2 is clipper2.wav, reached as
      // "Hair Clipper_3.wav".
      const std::string file = "sounds/clipper" + std::to_string(i) + ".wav";
      assets.WriteFile(file);
      assets.AddSound(HairClipperGameController::SoundAddress(i), file, ClipSeconds(i));
    }
    // Opened after the files and sounds have been added, and made current before the views are
    // built.
    catalogue = assets.Open();
    engine::AssetCatalogue::SetCurrent(catalogue);
    hapticListener = engine::HapticsPlayer::Instance().AddListener(
        [this](const engine::HapticPattern& pattern) { haptics.push_back(pattern); });

    preview = &AddPreview();
    view = &AddView("HairClipperGameView", content::BuildHairClipperGameView);
    controller = view->Object().GetComponent<HairClipperGameController>();
    ASSERT_NE(controller, nullptr);
    RunFrames(1);
  }

  // What the item list does for a tapped tile: the item, then the view; then the loads arrive.
  void Open(int itemIndex) {
    // The item is set before the view is shown, so the screen opens on that item and not on a
    // default one.
    controller->InitData(itemIndex);
    ShowAndSettle(*view);
  }
  quelmar::CustomDropdownDO& Picker() { return *controller->timePickerDropdown.lock(); }
  void ChooseDelayOption(int optionIndex) {
    // Opens the dropdown, waits for it, then picks an option. Option 0 is no delay, 1 is 5 s and 2
    // is 10 s.
    Tap(*view, "triggerBtn");
    RunFor(0.3);
    Tap(*view, "Option" + std::to_string(optionIndex));
    RunFor(0.3);
  }
  void Start() { Tap(*view, "startButton"); }
  bool Active(const std::string& name) const {
    // Inactive descendants are searched as well, and the result then depends on the object and its
    // parents being active. A name that is not found gives false.
    engine::SceneObject* found = view->Object().FindDescendant(name, true);
    return found != nullptr && found->ActiveInHierarchy();
  }
  std::string CountdownText() const { return controller->countdownText.lock()->text; }
  // The clipper sounds started so far, by address.
  std::vector<std::string> ClipperPlays() const {
    std::vector<std::string> plays;
    for (const auto& sound : engine::SoundManager::Instance().History()) {
      // Filters by address, so any other sound the app plays does not upset the counts.
      if (sound.address.find("Hair Clipper") != std::string::npos) plays.push_back(sound.address);
    }
    return plays;
  }
  engine::Vec3 ItemScale() const { return controller->itemImage.lock()->Object().GetTransform().localScale; }

  engine::View* preview = nullptr;
  engine::View* view = nullptr;
  HairClipperGameController* controller = nullptr;
  // Every pulse since SetUp in the order played, so its size can be compared with the number of
  // plays.
  std::vector<engine::HapticPattern> haptics;
  int hapticListener = 0;
};

TEST_F(ClipperTest, OpensIdleWithTheItemsSoundAndPictureTheStripAndTheDelayOff) {
  Open(2);
  EXPECT_EQ(controller->CurrentIndex(), 2);
  ASSERT_NE(controller->ActiveAudioClip(), nullptr);
  // Index 2 shows as number 3 in both the sound's address and the sprite's name.
  EXPECT_EQ(controller->ActiveAudioClip()->Address(), "Assets/SFX/Hair Clipper/Hair Clipper_3.wav");
  EXPECT_EQ(controller->itemImage.lock()->sprite, "Other_Gameplay_HairClipper3");
  EXPECT_TRUE(Active("startButton"));
  EXPECT_FALSE(Active("stopButton"));
  EXPECT_FALSE(Active("cancelButton"));
  EXPECT_FALSE(Active("countdownGroup"));
  EXPECT_EQ(Picker().GetCurrentTimeInSeconds(), 0);
  EXPECT_FALSE(controller->loopModeToggle.lock()->IsOn());
  auto strip = controller->gameplaySelectItemScroller.lock();
  ASSERT_TRUE(strip->Data().has_value());
  EXPECT_EQ(strip->Data()->size(), 10u);
  EXPECT_EQ(strip->Mode(), ModeType::HairClipper);
  EXPECT_EQ(strip->CurrentItemIndex(), 2);
  EXPECT_EQ(ItemScale(), (engine::Vec3{0.8f, 0.8f, 0.8f}));
}

TEST_F(ClipperTest, StartPlaysTheBuzzOnceWithAHapticPulseAsLongAsTheClipThenReturnsToIdle) {
  Open(2);
  Start();
  EXPECT_EQ(ClipperPlays(), (std::vector<std::string>{"Assets/SFX/Hair Clipper/Hair Clipper_3.wav"}));
  ASSERT_EQ(haptics.size(), 1u);
  // The pulse takes its length from the clip: 1.5 + 0.5 * 2 = 2.5 s for item 2.
  EXPECT_DOUBLE_EQ(haptics[0].durationSeconds, ClipSeconds(2));
  EXPECT_FLOAT_EQ(haptics[0].amplitude, 0.8f);
  EXPECT_FLOAT_EQ(haptics[0].frequency, 0.6f);
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_TRUE(Active("stopButton"));
  EXPECT_FALSE(Active("startButton"));
  EXPECT_FALSE(Active("countdownGroup"));

  // The picture pulses between its rest scale and 0.9 while the buzz plays.
  RunFor(0.5);
  EXPECT_GT(ItemScale().x, 0.85f);
  // Ends 0.05 s after the 2.5 s clip, counted from the start, so the return to idle is seen as
  // soon as it is due.
  RunFor(ClipSeconds(2) - 0.5 + 0.05);
  EXPECT_FALSE(controller->IsPlaying());
  EXPECT_FALSE(controller->SequenceInProgress());
  EXPECT_TRUE(Active("startButton"));
  EXPECT_FALSE(Active("stopButton"));
  EXPECT_EQ(ClipperPlays().size(), 1u);
  EXPECT_FALSE(engine::HapticsPlayer::Instance().IsPlaying());
  // The picture needs a moment more than the sound to settle at its rest scale.
  RunFor(0.25);
  EXPECT_EQ(ItemScale(), (engine::Vec3{0.8f, 0.8f, 0.8f}));
}

TEST_F(ClipperTest, StartIsIgnoredWhilePlayingAndDuringTheCountdown) {
  Open(0);
  Start();
  // Called directly because the start button is inactive during a play and could not be tapped.
  controller->OnStartClicked();
  EXPECT_EQ(ClipperPlays().size(), 1u);
  RunFor(ClipSeconds(0) + 0.1);

  ChooseDelayOption(1);
  Start();
  controller->OnStartClicked();
  RunFor(5.1);
  // One play from the first half and one from the countdown; a second countdown would have added a
  // third.
  EXPECT_EQ(ClipperPlays().size(), 2u);
}

TEST_F(ClipperTest, LoopModeReplaysWithANewPulseEachTimeUntilStopped) {
  Open(1);
  controller->loopModeToggle.lock()->SetIsOn(true);
  Start();
  // Item 1 lasts 2 s, so this is 6.5 s. Plays begin a clip length less the overlap apart, and the
  // fifth stays outside as long as the overlap is under 0.375 s.
  RunFor(3 * ClipSeconds(1) + 0.5);
  EXPECT_EQ(ClipperPlays().size(), 4u);
  ASSERT_EQ(haptics.size(), 4u);
  for (const auto& pattern : haptics) EXPECT_DOUBLE_EQ(pattern.durationSeconds, ClipSeconds(1));
  EXPECT_TRUE(controller->IsPlaying());

  // Taken before the stop, to ask the sound manager about that very play afterwards.
  const std::int64_t playing = controller->CurrentSoundHandle();
  Tap(*view, "stopButton");
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(playing));
  EXPECT_FALSE(engine::HapticsPlayer::Instance().IsPlaying());
  EXPECT_FALSE(controller->IsPlaying());
  EXPECT_TRUE(Active("startButton"));
  // Long enough for several more plays, so a next play already planned when stop was tapped would
  // show up here.
  RunFor(3 * ClipSeconds(1));
  EXPECT_EQ(ClipperPlays().size(), 4u);
}

TEST_F(ClipperTest, InLoopModeEachPlayStartsUnderThePreviousOnesSpinDownSoTheBuzzNeverStops) {
  Open(4);
  controller->loopModeToggle.lock()->SetIsOn(true);
  Start();
  const double length = ClipSeconds(4);
  // Each clip spins up and runs down at its own pace; the template gives each item its overlap.
  ASSERT_EQ(controller->loopOverlapSeconds.size(), 10u);
  const double overlap = controller->LoopOverlapSeconds();
  EXPECT_DOUBLE_EQ(overlap, controller->loopOverlapSeconds[4]);
  std::int64_t first = controller->CurrentSoundHandle();
  // Stops 0.05 s short of the second play, which is due one overlap before the first clip's end.
  RunFor(length - overlap - 0.05);
  EXPECT_EQ(ClipperPlays().size(), 1u);
  RunFor(0.1);
  ASSERT_EQ(ClipperPlays().size(), 2u);
  std::int64_t second = controller->CurrentSoundHandle();
  EXPECT_NE(second, first);
  // Both sound together for the overlap: there is no moment without the buzz.
  EXPECT_TRUE(engine::SoundManager::Instance().IsPlaying(first));
  EXPECT_TRUE(engine::SoundManager::Instance().IsPlaying(second));
  EXPECT_EQ(haptics.size(), 2u);
  // Now 0.05 s past the full length of the first clip, so it has ended while the second goes on.
  RunFor(overlap);
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(first));
  // The first play's end does not end the sequence the second carries on.
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_TRUE(Active("stopButton"));
  // Stopping inside an overlap silences both plays.
  RunFor(length - 2 * overlap);
  // The third play is 0.05 s old here and the second is in its last stretch, so two plays sound
  // when stop is tapped.
  ASSERT_EQ(ClipperPlays().size(), 3u);
  const std::int64_t spinningDown = second;
  const std::int64_t third = controller->CurrentSoundHandle();
  Tap(*view, "stopButton");
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(spinningDown));
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(third));
  RunFor(2 * length);
  EXPECT_EQ(ClipperPlays().size(), 3u);
}

TEST_F(ClipperTest, TurningTheLoopOffDuringAPlayEndsTheSequenceWhenThatPlayEnds) {
  Open(0);
  controller->loopModeToggle.lock()->SetIsOn(true);
  Start();
  // Item 0 lasts 1.5 s, so at 2 s the second play is under way and the third is not yet due.
  RunFor(ClipSeconds(0) + 0.5);  // into the second play
  controller->loopModeToggle.lock()->SetIsOn(false);
  RunFor(ClipSeconds(0) * 3);
  EXPECT_EQ(ClipperPlays().size(), 2u);
  EXPECT_FALSE(controller->SequenceInProgress());
  EXPECT_TRUE(Active("startButton"));
}

// The start times of the clipper sounds so far.
std::vector<double> ClipperStartTimes() {
  // Gives the start times recorded by the sound manager, not the frames on which a test noticed
  // them, so spacing can be checked more finely than a frame.
  std::vector<double> times;
  for (const auto& sound : engine::SoundManager::Instance().History()) {
    if (sound.address.find("Hair Clipper") != std::string::npos) times.push_back(sound.startTime);
  }
  return times;
}

// A sound backend that plays but cannot place a sound ahead of time.
class UnschedulingBackend : public engine::ISoundBackend {
 public:
  std::int64_t Play(const std::string& file, bool, float) override {
    // Matches the file names written in SetUp, in lower case, since a backend is given the file
    // and not the address.
    if (file.find("clipper") != std::string::npos) ++clipperPlays;
    // Handles count up from 1, so no two plays share one.
    return ++plays;
  }
  void Stop(std::int64_t) override {}
  // Reports no end for any play, so an end noticed by the controller cannot have come from here.
  bool IsPlaying(std::int64_t) const override { return true; }
  void StopAll() override {}
  void SetMasterVolume(float) override {}
  std::int64_t plays = 0;
  int clipperPlays = 0;
};

TEST_F(ClipperTest, InLoopModeEachPlayStartsExactlyItsPeriodAfterTheOneBeforeNotOnAFrame) {
  Open(1);
  // A period that is no whole number of frames: a start timed by a frame would be late.
  controller->loopOverlapSeconds[1] = 0.3337;
  // 2 - 0.3337 = 1.6663 s, or 99.978 frames at 60 a second. A start that waited for frame 100
  // would be about 0.0004 s late, far outside the tolerance below.
  const double period = ClipSeconds(1) - 0.3337;
  controller->loopModeToggle.lock()->SetIsOn(true);
  Start();
  // Four periods hold five plays, the first at zero; the extra 0.1 s takes the clock safely past
  // the fifth.
  RunFor(4 * period + 0.1);
  const std::vector<double> times = ClipperStartTimes();
  ASSERT_EQ(times.size(), 5u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_NEAR(times[i] - times[i - 1], period, 1e-9) << "play " << i + 1;
  }
  EXPECT_EQ(haptics.size(), 5u) << "a pulse with each play";
  EXPECT_TRUE(controller->IsPlaying());
}

TEST_F(ClipperTest, TheLoopTurnedOffAndOnAgainDuringAPlayGoesOnWithTheNextPlayOnTime) {
  Open(0);
  controller->loopModeToggle.lock()->SetIsOn(true);
  Start();
  const double period = ClipSeconds(0) - controller->LoopOverlapSeconds();
  // Both switches, at 0.4 and 0.8 s, fall inside the first play of 1.5 s, before the next one is
  // due.
  RunFor(0.4);
  controller->loopModeToggle.lock()->SetIsOn(false);
  RunFor(0.4);
  controller->loopModeToggle.lock()->SetIsOn(true);
  RunFor(2 * period + 0.1);
  const std::vector<double> times = ClipperStartTimes();
  ASSERT_EQ(times.size(), 3u);
  // The spacing is unchanged, so turning the loop on again does not restart the period from that
  // moment.
  EXPECT_NEAR(times[1] - times[0], period, 1e-9);
  EXPECT_NEAR(times[2] - times[1], period, 1e-9);
  EXPECT_TRUE(controller->IsPlaying());
}

TEST_F(ClipperTest, OnABackendThatCannotPlaceASoundAheadTheLoopStillPlaysEachPeriod) {
  auto backend = std::make_shared<UnschedulingBackend>();
  // Set before the item is opened, so the plays of this test go to this backend.
  engine::SoundManager::Instance().SetBackend(backend);
  Open(2);
  controller->loopModeToggle.lock()->SetIsOn(true);
  Start();
  const double period = ClipSeconds(2) - controller->LoopOverlapSeconds();
  RunFor(3 * period + 0.1);
  const std::vector<double> times = ClipperStartTimes();
  ASSERT_EQ(times.size(), 4u);
  // Without a start placed ahead, a play can begin only on a frame, so the spacing may be off by
  // up to one frame of 1/60 s.
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], period, 1.0 / 60 + 1e-9);
  EXPECT_EQ(haptics.size(), 4u);
  EXPECT_EQ(backend->clipperPlays, 4) << "each play reached the backend, when it was due";
  Tap(*view, "stopButton");
  RunFor(2 * period);
  EXPECT_EQ(ClipperStartTimes().size(), 4u);
  // The sound manager is shared, so the backend is taken out again before the next test.
  engine::SoundManager::Instance().SetBackend(nullptr);
}

TEST_F(ClipperTest, ATenSecondDelayCountsDownEachWholeSecondAndThenPlays) {
  Open(3);
  ChooseDelayOption(2);
  ASSERT_EQ(Picker().GetCurrentTimeInSeconds(), 10);
  Start();
  EXPECT_TRUE(Active("countdownGroup"));
  EXPECT_TRUE(Active("cancelButton"));
  EXPECT_TRUE(Active("stopButton"));
  EXPECT_FALSE(Active("startButton"));
  EXPECT_FALSE(controller->IsPlaying());

  // Samples the text in the middle of each second, away from the ticks: 0.5 s shows 00:10 and 9.5
  // s shows 00:01. The last pass of the loop ends at 10.5 s, half a second into the play.
  RunFor(0.5);
  for (int remaining = 10; remaining >= 1; --remaining) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "00:%02d", remaining);
    EXPECT_EQ(CountdownText(), expected) << "half a second after " << 10 - remaining << " s";
    EXPECT_TRUE(ClipperPlays().empty());
    RunFor(1.0);
  }
  EXPECT_EQ(ClipperPlays(), (std::vector<std::string>{"Assets/SFX/Hair Clipper/Hair Clipper_4.wav"}));
  // The text does reach zero, but its group is hidden by then.
  EXPECT_EQ(CountdownText(), "00:00");
  EXPECT_FALSE(Active("countdownGroup"));
  EXPECT_FALSE(Active("cancelButton"));
  EXPECT_TRUE(Active("stopButton"));
  EXPECT_TRUE(controller->IsPlaying());
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_DOUBLE_EQ(haptics[0].durationSeconds, ClipSeconds(3));
}

TEST_F(ClipperTest, CancelStopsTheCountdownResetsTheDelayToOffAndTheNextStartPlaysAtOnce) {
  Open(0);
  ChooseDelayOption(2);
  Start();
  RunFor(3.5);
  Tap(*view, "cancelButton");
  EXPECT_FALSE(Active("countdownGroup"));
  EXPECT_FALSE(Active("cancelButton"));
  EXPECT_TRUE(Active("startButton"));
  EXPECT_FALSE(Active("stopButton"));
  // Cancel also puts the picker back to no delay, which a stop during the countdown does not do.
  EXPECT_EQ(Picker().GetCurrentIndex(), 0);
  EXPECT_EQ(Picker().GetCurrentTimeInSeconds(), 0);
  // Reaches 13.5 s after the start, well past the 10 s at which the cancelled countdown would have
  // played.
  RunFor(10.0);
  EXPECT_TRUE(ClipperPlays().empty());
  EXPECT_TRUE(Active("startButton"));

  Start();
  EXPECT_EQ(ClipperPlays().size(), 1u);
  EXPECT_TRUE(controller->IsPlaying());
}

TEST_F(ClipperTest, AnItemArrivingDuringTheCountdownLeavesTheCountdownsControlsAndThenPlays) {
  Open(0);
  ChooseDelayOption(1);
  // A switch starts the next item's load; the start comes before it has arrived.
  engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{3, ModeType::HairClipper, 3}});
  Start();
  // The clip is still loading, so the countdown begins without one and the sound has to be there
  // by its end.
  EXPECT_EQ(controller->ActiveAudioClip(), nullptr);
  RunFor(0.5);
  ASSERT_NE(controller->ActiveAudioClip(), nullptr);
  // The item's arrival must not reset the buttons to idle while a countdown runs, or it could no
  // longer be stopped or cancelled.
  EXPECT_TRUE(Active("stopButton"));
  EXPECT_TRUE(Active("cancelButton"));
  EXPECT_FALSE(Active("startButton"));
  // At 5.5 s the 3 s clip of item 3 is half a second into its play, so stop is still offered.
  RunFor(5.0);
  EXPECT_EQ(ClipperPlays(), (std::vector<std::string>{"Assets/SFX/Hair Clipper/Hair Clipper_4.wav"}));
  EXPECT_TRUE(Active("stopButton"));
}

TEST_F(ClipperTest, StopDuringTheCountdownKeepsTheChosenDelay) {
  Open(0);
  ChooseDelayOption(1);
  Start();
  RunFor(2.5);
  Tap(*view, "stopButton");
  // Carries the clock to 7.5 s, past the 5 s at which the stopped countdown would have played.
  RunFor(5.0);
  EXPECT_TRUE(ClipperPlays().empty());
  EXPECT_EQ(Picker().GetCurrentTimeInSeconds(), 5);
  EXPECT_TRUE(Active("startButton"));
  EXPECT_FALSE(Active("countdownGroup"));
}

TEST_F(ClipperTest, AStartRightAfterAStopIsNotUndoneByTheStoppedCountdown) {
  Open(0);
  ChooseDelayOption(1);
  Start();
  RunFor(1.5);
  Tap(*view, "stopButton");
  Start();  // in the same frame: the stopped countdown has not woken yet
  RunFor(0.5);
  EXPECT_TRUE(controller->SequenceInProgress());
  EXPECT_TRUE(Active("countdownGroup"));
  EXPECT_TRUE(Active("stopButton"));
  // Half a second into the new countdown. The old one, 2 s in by now, would show a smaller number.
  EXPECT_EQ(CountdownText(), "00:05");
  RunFor(5.0);
  // A single play shows that the stopped countdown neither plays on its own nor ends the new one.
  EXPECT_EQ(ClipperPlays().size(), 1u);
}

TEST_F(ClipperTest, TheStripSwitchesTheItemAndItsSoundAndStopsTheCurrentPlay) {
  Open(0);
  Start();
  const std::int64_t first = controller->CurrentSoundHandle();
  RunFor(0.5);
  // Tiles are named from 1, so Item5 is index 4.
  Tap(*view, "Item5");
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(first));
  EXPECT_FALSE(controller->IsPlaying());
  // A few frames let the new item's load arrive before its picture and sound are checked.
  RunFrames(4);
  EXPECT_EQ(controller->CurrentIndex(), 4);
  EXPECT_EQ(controller->gameplaySelectItemScroller.lock()->CurrentItemIndex(), 4);
  EXPECT_EQ(controller->itemImage.lock()->sprite, "Other_Gameplay_HairClipper5");
  ASSERT_EQ(Events("play_content").size(), 1u);
  EXPECT_NE(Events("play_content")[0].find("\"Content_name\":\"Clipper_5\""), std::string::npos);

  Start();
  EXPECT_EQ(ClipperPlays().back(), "Assets/SFX/Hair Clipper/Hair Clipper_5.wav");
  ASSERT_FALSE(haptics.empty());
  // 1.5 + 0.5 * 4 = 3.5 s, so the pulse follows the new clip and not the 1.5 s of item 0.
  EXPECT_DOUBLE_EQ(haptics.back().durationSeconds, ClipSeconds(4));
}

TEST_F(ClipperTest, SwitchingToTheSameItemChangesNothing) {
  Open(2);
  Start();
  engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{2, ModeType::HairClipper, 2}});
  EXPECT_TRUE(controller->IsPlaying());
  // The count of switches also decides when an interstitial is due, so tapping the current item
  // must not move it on.
  EXPECT_EQ(controller->GameplayContentSwitchCount(), 0);
}

TEST_F(ClipperTest, EverySecondSwitchShowsTheInterstitialFirstWhenTheRemoteSaysTwo) {
  ASSERT_EQ(sim->SetRemoteValue("inter_clipper", 2), "");
  Open(0);
  // Publishes the item event directly, then gives the load a few frames to arrive.
  auto switchTo = [&](int item) {
    engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{item, ModeType::HairClipper, item}});
    RunFrames(4);
  };
  switchTo(1);
  EXPECT_EQ(controller->CurrentIndex(), 1);
  // The first of two switches goes through at once; the second, below, has to wait for the
  // interstitial to close.
  EXPECT_EQ(Calls("ShowInterAds"), 0u);
  switchTo(2);
  EXPECT_EQ(Calls("ShowInterAds"), 1u);
  EXPECT_EQ(controller->CurrentIndex(), 1);  // not before the interstitial is over
  ASSERT_TRUE(sim->CloseAd());
  RunFrames(4);
  EXPECT_EQ(controller->CurrentIndex(), 2);
  EXPECT_EQ(controller->ActiveAudioClip()->Address(), HairClipperGameController::SoundAddress(2));
}

TEST_F(ClipperTest, AnItemWithoutItsSoundCountsDownAndReturnsToIdleSilently) {
  Open(9);
  // The failed load is expected here, so the test collects it and makes sure there was one.
  ASSERT_FALSE(engine::UnobservedFailures::Take().empty());
  EXPECT_EQ(controller->ActiveAudioClip(), nullptr);
  Start();
  // With no delay and no clip the start falls back to idle at once, with no pulse.
  EXPECT_TRUE(Active("startButton"));
  EXPECT_FALSE(Active("stopButton"));
  EXPECT_FALSE(controller->SequenceInProgress());
  EXPECT_TRUE(haptics.empty());

  ChooseDelayOption(1);
  Start();
  // With a delay the countdown still runs its 5 s and then ends in idle, as there is nothing to
  // play.
  RunFor(5.1);
  EXPECT_TRUE(ClipperPlays().empty());
  EXPECT_TRUE(Active("startButton"));
  EXPECT_FALSE(Active("stopButton"));
  EXPECT_FALSE(Active("countdownGroup"));
}

TEST_F(ClipperTest, BackStopsTheBuzzAndReturnsToTheClipperListAfterTheInterstitial) {
  Open(0);
  Start();
  const std::int64_t playing = controller->CurrentSoundHandle();
  Tap(*view, "backButton");
  // The buzz stops at the tap itself, while the view stays up until the interstitial is closed.
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(playing));
  EXPECT_EQ(Calls("ShowInterAds"), 1u);
  EXPECT_TRUE(view->IsVisible());
  ASSERT_TRUE(sim->CloseAd());
  RunFor(0.5);
  EXPECT_TRUE(view->IsHidden());
  EXPECT_TRUE(preview->IsVisible());
  ASSERT_FALSE(Events("open_category").empty());
  // Going back reports the clipper category as opened, just as coming from its tile would be a
  // category opening.
  EXPECT_NE(Events("open_category").back().find("\"Category_name\":\"Clipper\""), std::string::npos);
}

TEST_F(ClipperTest, ShowingAsksForTheBannerAndTheNativeAdAndHidingTakesTheBannerDown) {
  Open(0);
  EXPECT_TRUE(root->InGameView);
  // At least one call, since the exact number of banner requests is not what is tested.
  EXPECT_GE(Calls("ShowBanner"), 1u);
  view->Hide();
  RunFor(0.5);
  EXPECT_FALSE(root->InGameView);
  EXPECT_GE(Calls("HideAllBannerAds"), 1u);
}

TEST_F(ClipperTest, TheViewGivesTheItemListItsStepThatOpensTheTappedItem) {
  // The step is looked up by mode and may be null, so it is checked before the call. It takes the
  // view and the tapped cell, and the controller ends up on that item without a call to InitData
  // here.
  const auto* step = quelmar::GameViewInitializers::Find(ModeType::HairClipper);
  ASSERT_NE(step, nullptr);
  (*step)(*view, quelmar::SelectItemCellData{6, ModeType::HairClipper, 6});
  RunFrames(4);
  EXPECT_EQ(controller->CurrentIndex(), 6);
  EXPECT_EQ(controller->ActiveAudioClip()->Address(), HairClipperGameController::SoundAddress(6));
}

// A number of seconds and the text it should give.
struct CountdownCase {
  int seconds;
  std::string text;
};

class CountdownFormatTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownFormatTest, ShowsTwoDigitMinutesAndSeconds) {
  EXPECT_EQ(HairClipperGameController::FormatCountdown(GetParam().seconds), GetParam().text);
}

// Minutes are padded to two digits but not cut or turned into hours: 75 s is 01:15, 3599 s is
// 59:59, and 6000 s is 100 minutes, written with three digits.
INSTANTIATE_TEST_SUITE_P(Seconds, CountdownFormatTest,
                         ::testing::Values(CountdownCase{0, "00:00"}, CountdownCase{5, "00:05"},
                                           CountdownCase{60, "01:00"}, CountdownCase{75, "01:15"},
                                           CountdownCase{3599, "59:59"}, CountdownCase{6000, "100:00"}));

}  // namespace

// The stun gun screen on the manual clock: holding zaps (looping sound, arcs, ticks of vibration, flash
// and torch), the chrome goes away while held, the 15-second energy store and its recharge, switching
// items with the strip and the interstitial on every n-th switch, and leaving the screen.

#include "app/modes/taser/TaserGameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/PreviewSelectItem.h"
#include "app/modes/taser/TaserArcFlicker.h"
#include "app/modes/taser/TaserController.h"
#include "content/views/TaserTemplates.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/EventRouter.h"
#include "engine/tasks/UnobservedFailures.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::ModeType;
using quelmar::SelectItemCellData;
using quelmar::TaserGameView;

// Runs the stun gun screen beside the item list it returns to, on simulated ads, torch and clock.
// Tests normally open an item, hold or tap through the helpers, then read the screen's state and
// the recorded sounds, haptics and native calls.
class TaserTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    assets.WriteFile("fonts/font.ttf");
    // Registers the strip's font address for each of these modes, all backed by the same file.
    for (ModeType mode : {ModeType::StunGun, ModeType::Gun, ModeType::Bomb, ModeType::HairClipper}) {
      assets.AddFont(std::string(quelmar::GameplaySelectItemScroller::FontMaterialAddress(mode)), "fonts/font.ttf", 64);
    }
    for (int number = 1; number <= 10; ++number) {
      const std::string file = "sounds/taser_" + std::to_string(number) + ".wav";
      assets.WriteFile(file);
      // ZapSoundAddress takes a zero-based index while the files count from one: number 3 is
      // registered under index 2, whose address ends in Taser_3.wav.
      assets.AddSound(TaserGameView::ZapSoundAddress(number - 1), file, 2.0);
    }
    // The catalogue is opened only after the assets above were added, and made current before the
    // templates are registered from it and the views are built.
    catalogue = assets.Open();
    engine::AssetCatalogue::SetCurrent(catalogue);
    EXPECT_TRUE(content::RegisterTaserTemplates(*catalogue).empty());

    // The listener captures this fixture, so its handle is kept and TearDown must remove it before
    // the fixture goes away.
    _haptics = engine::HapticsPlayer::Instance().AddListener(
        [this](const engine::HapticPattern& pattern) { haptics.push_back(pattern); });
    // The list has to exist beside the screen because the back button tests expect it to be shown
    // again.
    preview = &AddPreview();
    view = &AddView("TaserGameView", content::BuildTaserGameView);
    taser = view->Object().GetComponent<TaserGameView>();
    ASSERT_NE(taser, nullptr);
    RunFrames(1);
  }

  void TearDown() override {
    engine::HapticsPlayer::Instance().RemoveListener(_haptics);
    HomeTest::TearDown();
  }

  // What the item list does for a tapped stun gun tile: the item step, then the view shows; then the
  // loads and the show animation end.
  void Open(int itemIndex) {
    // The step hands the item to the view and has to run before Show, just as in the app. A
    // missing step ends only this helper, not the calling test, because ASSERT returns from the
    // function it stands in.
    const auto* step = quelmar::GameViewInitializers::Find(ModeType::StunGun);
    ASSERT_NE(step, nullptr);
    (*step)(*view, SelectItemCellData{itemIndex, ModeType::StunGun, itemIndex});
    view->Show();
    RunFor(0.5);
    // Drops what opening itself caused, so counts of haptics, torch pulses and native calls start
    // here. The sound history is not cleared.
    sim->ClearRecords();
    haptics.clear();
  }
  // Turns off the recharge and category interstitials and the recharge native ad before the view
  // opens, so taps on recharge and back act without waiting for an ad. Interstitials on item
  // switches have their own settings and are not touched here.
  void OpenWithoutAds(int itemIndex) {
    for (const char* key : {"inter_charge_ingame", "inter_ingame_category", "native_recharge"}) {
      ASSERT_EQ(sim->SetRemoteValue(key, false), "");
    }
    Open(itemIndex);
  }

  engine::Button& Trigger() { return *taser->triggerButton.lock(); }
  // Leaves the pointer down: the trigger counts as held over all following frames until Release,
  // which is how the tests hold it for an exact time.
  void Press() { Trigger().PointerDown(); }
  void Release() { Trigger().PointerUp(true); }

  // Takes a link to an object, while ActiveOf takes a link to a component and asks the object that
  // owns it. Neither checks the lock, so the link must still be alive.
  bool Active(const std::weak_ptr<engine::SceneObject>& object) { return object.lock()->ActiveSelf(); }
  template <typename T>
  static bool ActiveOf(const std::weak_ptr<T>& component) {
    return component.lock()->Object().ActiveSelf();
  }
  bool ChromeShown() {
    return ActiveOf(taser->backButton) && ActiveOf(taser->gameplaySelectItemScroller) &&
           std::all_of(taser->itemImages.begin(), taser->itemImages.end(), [](const auto& i) { return ActiveOf(i); });
  }
  // Not the negation of ChromeShown: it needs every part to be gone. If only some parts are
  // hidden, both return false, so a half-hidden chrome fails either check.
  bool ChromeHidden() {
    return !ActiveOf(taser->backButton) && !ActiveOf(taser->gameplaySelectItemScroller) &&
           std::none_of(taser->itemImages.begin(), taser->itemImages.end(), [](const auto& i) { return ActiveOf(i); });
  }
  // With no taser loaded the effects count as off: this returns false and EffectsOff returns true.
  // As with the chrome, a mix of active and inactive effects satisfies neither.
  bool EffectsOn() {
    auto* controller = taser->Controller();
    if (controller == nullptr) return false;
    return std::all_of(controller->taserFX.begin(), controller->taserFX.end(),
                       [](const auto& fx) { return fx.lock()->ActiveSelf(); });
  }
  bool EffectsOff() {
    auto* controller = taser->Controller();
    if (controller == nullptr) return true;
    return std::none_of(controller->taserFX.begin(), controller->taserFX.end(),
                        [](const auto& fx) { return fx.lock()->ActiveSelf(); });
  }
  // The pointer leads into the manager's own history, so read it before anything else plays.
  const engine::PlayedSound* LastSound() {
    const auto& history = engine::SoundManager::Instance().History();
    return history.empty() ? nullptr : &history.back();
  }
  std::vector<engine::PlayedSound> ZapSounds() {
    std::vector<engine::PlayedSound> zaps;
    for (const auto& sound : engine::SoundManager::Instance().History()) {
      if (sound.address.rfind("Assets/SFX/Taser/", 0) == 0) zaps.push_back(sound);
    }
    return zaps;
  }
  float FlashAlpha() { return taser->flashEffectRenderer.lock()->color.a; }
  // Taps the strip's tile of `displayIndex` (the strip scrolls it into view first).
  void TapStripTile(int displayIndex) {
    auto strip = taser->gameplaySelectItemScroller.lock();
    strip->scroller.lock()->JumpToDataIndex(displayIndex, 0.5f, 0.5f);
    engine::SceneObject* tile =
        strip->Object().FindDescendant(quelmar::PreviewSelectItem::TileName(displayIndex), false);
    // A missing tile leaves only this helper. The calling test goes on without the tap, and its
    // later checks then fail as well.
    ASSERT_NE(tile, nullptr) << "no strip tile " << displayIndex;
    tile->GetComponent<quelmar::PreviewSelectItem>()->selectItemButton.lock()->Tap();
    // The tap is followed by one frame. Tests that wait for the new taser or for an ad run more
    // time themselves.
    RunFrames(1);
  }
  std::size_t Interstitials() { return Calls("ShowInterAds"); }

  engine::View* preview = nullptr;
  engine::View* view = nullptr;
  TaserGameView* taser = nullptr;
  std::vector<engine::HapticPattern> haptics;

 private:
  int _haptics = 0;
};

TEST_F(TaserTest, OpeningLoadsTheItemsSoundPictureAndTaserAndFillsTheStripAtIt) {
  Open(2);
  EXPECT_EQ(taser->CurrentItemIndex(), 2);
  // Index 2 is the third item, so the sound, the taser and the picture all carry the number 3.
  ASSERT_NE(taser->ActiveAudioClip(), nullptr);
  EXPECT_EQ(taser->ActiveAudioClip()->Address(), "Assets/SFX/Taser/Taser_3.wav");
  ASSERT_NE(taser->TaserInstance(), nullptr);
  EXPECT_EQ(taser->TaserInstance()->Name(), "Taser 3");
  EXPECT_EQ(taser->TaserInstance()->GetTransform().localPosition, TaserGameView::SPAWN_POSITION);
  EXPECT_TRUE(EffectsOff());
  EXPECT_EQ(taser->itemImages[0].lock()->spriteAsset->Name(), "Other_Gameplay_Taser3");
  auto strip = taser->gameplaySelectItemScroller.lock();
  EXPECT_EQ(strip->Mode(), ModeType::StunGun);
  EXPECT_EQ(strip->CurrentItemIndex(), 2);
  EXPECT_EQ(strip->scroller.lock()->NumberOfCells(), 10);
  // The store is counted in seconds of holding: 15 is full, and each held second takes 1.
  EXPECT_FLOAT_EQ(taser->PowerValue(), 15.0f);
  EXPECT_FALSE(Active(taser->rechargePanel));
  EXPECT_TRUE(root->InGameView);
  EXPECT_TRUE(ChromeShown());
  // A script finds the spawned taser through the view.
  EXPECT_NE(std::find_if(view->Object().LinkedObjects().begin(), view->Object().LinkedObjects().end(),
                         [&](const auto& object) { return object.get() == taser->TaserInstance(); }),
            view->Object().LinkedObjects().end());
}

TEST_F(TaserTest, HoldingOneSecondZapsWithTheLoopingSoundTenTicksAndAboutFiveTorchPulsesWithTheChromeAway) {
  OpenWithoutAds(0);
  Press();
  // Checked before any frame has run: the sound, the arcs and the hidden chrome come from the
  // press itself, not from the next update.
  ASSERT_NE(LastSound(), nullptr);
  EXPECT_EQ(LastSound()->address, "Assets/SFX/Taser/Taser_1.wav");
  EXPECT_TRUE(LastSound()->loop);
  EXPECT_EQ(LastSound()->group, engine::SoundGroup::Effects);
  // The handle is taken while the zap runs, so that the same sound can be checked again after the
  // release.
  const std::int64_t zap = taser->ActiveAudioClipSource();
  EXPECT_TRUE(ChromeHidden());
  EXPECT_TRUE(EffectsOn());

  RunFrames(1);
  // The first held frame after a recharge ticks at once.
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ(sim->TorchPulseCount(), 1u);
  EXPECT_FLOAT_EQ(FlashAlpha(), 1.0f);
  // Together with the frame above this makes 60 frames, one second of holding.
  RunFrames(59);

  // Ten ticks in a second are 0.1 s apart. One more or one fewer is allowed for where the frames
  // fall.
  EXPECT_GE(haptics.size(), 9u);
  EXPECT_LE(haptics.size(), 11u);
  for (const auto& pattern : haptics) {
    EXPECT_FLOAT_EQ(pattern.amplitude, 0.8f);
    EXPECT_FLOAT_EQ(pattern.frequency, 0.6f);
    EXPECT_NEAR(pattern.durationSeconds, 0.08, 1e-6);
  }
  const auto& pulses = sim->TorchPulseTimes();
  // Fewer pulses than ticks: the torch needs at least 0.12 s between pulses while ticks come about
  // every 0.1 s, so it cannot follow each of them.
  EXPECT_GE(pulses.size(), 4u);
  EXPECT_LE(pulses.size(), 6u);
  // Starts at the second pulse, as each is compared with the one before. The tiny allowance covers
  // rounding in the time stamps.
  for (std::size_t i = 1; i < pulses.size(); ++i) EXPECT_GE(pulses[i] - pulses[i - 1], 0.12 - 1e-9);
  EXPECT_TRUE(engine::SoundManager::Instance().IsPlaying(zap));
  EXPECT_TRUE(ChromeHidden());
  EXPECT_NEAR(taser->PowerValue(), 14.0f, 1e-3f);

  Release();
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(zap));
  EXPECT_TRUE(EffectsOff());
  EXPECT_TRUE(ChromeShown());
  EXPECT_FLOAT_EQ(FlashAlpha(), 0.0f);
  EXPECT_FALSE(engine::HapticsPlayer::Instance().IsPlaying());
  // The counts are taken right after the release, and a further second must not add to them. The
  // power check at the end shows that the energy does not come back by itself either.
  const std::size_t ticks = haptics.size();
  const std::size_t torches = sim->TorchPulseCount();
  RunFor(1.0);
  EXPECT_EQ(haptics.size(), ticks);
  EXPECT_EQ(sim->TorchPulseCount(), torches);
  EXPECT_NEAR(taser->PowerValue(), 14.0f, 1e-3f);
}

TEST_F(TaserTest, TheFlashFadesOutWithinMostOfATickOnUnscaledTime) {
  OpenWithoutAds(0);
  // Half speed tells the two clocks apart. The last check comes five frames after the flash: 0.083
  // s of real time, past the 0.08 s fade, but only 0.042 s of scaled time, when a fade on that
  // clock would be about half done.
  Eng().GetTime().SetTimeScale(0.5);
  Press();
  RunFrames(1);
  EXPECT_FLOAT_EQ(FlashAlpha(), 1.0f);
  RunFrames(2);
  EXPECT_GT(FlashAlpha(), 0.0f);
  EXPECT_LT(FlashAlpha(), 1.0f);
  // 0.08 s of real time: five frames, whatever the time scale.
  RunFrames(3);
  EXPECT_FLOAT_EQ(FlashAlpha(), 0.0f);
}

class TaserDrainTest : public TaserTest, public ::testing::WithParamInterface<int> {};

TEST_P(TaserDrainTest, FifteenSecondsOfHoldingInAllEmptiesTheEnergyAndPutsTheTaserAway) {
  OpenWithoutAds(0);
  const int holds = GetParam();
  // One hold lasts 15 s, three last 5 s each. The released holds ask for half a frame less and the
  // last for a frame more, so the panel check at the start of each round still finds energy left.
  const double each = 15.0 / holds;
  std::int64_t zap = 0;
  for (int i = 0; i < holds; ++i) {
    EXPECT_FALSE(Active(taser->rechargePanel));
    Press();
    // Read during each hold, so after the loop it names the sound of the last one, which running
    // empty must have stopped.
    zap = taser->ActiveAudioClipSource();
    // A frame past the share, so float steps cannot leave a crumb of energy.
    RunFor(each + (i + 1 == holds ? 1.0 / 60.0 : -1.0 / 120.0));
    // The last hold is not released. Everything checked up to the Release further down therefore
    // happens with the pointer still on the trigger: running empty alone ends the hold, stops the
    // zap and brings the chrome back.
    if (i + 1 < holds) Release();
  }
  EXPECT_LE(taser->PowerValue(), 0.0f);
  EXPECT_FALSE(taser->IsHold());
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(zap));
  EXPECT_TRUE(EffectsOff());
  EXPECT_TRUE(Active(taser->rechargePanel));
  EXPECT_FALSE(taser->TaserInstance()->ActiveSelf());
  EXPECT_TRUE(ChromeShown());
  EXPECT_FLOAT_EQ(FlashAlpha(), 0.0f);

  // Still holding on an empty taser: nothing more ticks.
  const std::size_t ticks = haptics.size();
  RunFor(0.5);
  EXPECT_EQ(haptics.size(), ticks);
  Release();
  EXPECT_TRUE(ChromeShown());

  taser->rechargeButton.lock()->Tap();
  // With the recharge interstitial off, the refill happens within the tap itself, so no frame is
  // run first.
  EXPECT_FLOAT_EQ(taser->PowerValue(), 15.0f);
  EXPECT_FALSE(Active(taser->rechargePanel));
  EXPECT_TRUE(taser->TaserInstance()->ActiveSelf());
  Press();
  RunFrames(1);
  // Exactly one more: the first held frame after a recharge ticks at once, as it does after
  // opening.
  EXPECT_EQ(haptics.size(), ticks + 1);
  EXPECT_TRUE(engine::SoundManager::Instance().IsPlaying(taser->ActiveAudioClipSource()));
}

// A single hold drains the store in one go. Three holds show that the energy used adds up over
// releases.
INSTANTIATE_TEST_SUITE_P(Holds, TaserDrainTest, ::testing::Values(1, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Holds"; });

TEST_F(TaserTest, TheRechargeInterstitialRefillsOnlyOnceItIsClosedAndTheMediumNativeReplacesTheBanner) {
  // Opens with Open rather than OpenWithoutAds, which would switch these two values off again.
  ASSERT_EQ(sim->SetRemoteValue("inter_charge_ingame", true), "");
  ASSERT_EQ(sim->SetRemoteValue("native_recharge", true), "");
  Open(0);
  EXPECT_TRUE(sim->Screen().banner);
  Press();
  // A little over the 15 s in the store, so it is sure to run out.
  RunFor(15.1);
  Release();
  EXPECT_TRUE(Active(taser->rechargePanel));
  EXPECT_FALSE(sim->Screen().banner);
  EXPECT_TRUE(sim->Screen().nativeMedium);

  taser->rechargeButton.lock()->Tap();
  RunFrames(2);
  EXPECT_EQ(Interstitials(), 1u);
  // The ad is on screen but not closed yet, so the taser must still be empty behind it. The refill
  // and the banner come only after CloseAd.
  EXPECT_TRUE(Active(taser->rechargePanel));
  ASSERT_TRUE(sim->CloseAd());
  RunFor(0.2);
  EXPECT_FALSE(Active(taser->rechargePanel));
  EXPECT_FLOAT_EQ(taser->PowerValue(), 15.0f);
  EXPECT_TRUE(sim->Screen().banner);
}

TEST_F(TaserTest, SwitchingWithTheStripChangesTheZapTheTaserAndTheWideTileAndRefills) {
  OpenWithoutAds(0);
  // Zero turns off interstitials on switches, so the tap below applies without an ad in between.
  ASSERT_EQ(sim->SetRemoteValue("inter_taser", 0), "");
  // Two seconds of holding leave about 13, so the 15 found after the switch can only come from a
  // refill.
  Press();
  RunFor(2.0);
  Release();
  RunFor(0.4);

  TapStripTile(2);
  RunFor(0.3);

  EXPECT_EQ(taser->CurrentItemIndex(), 2);
  EXPECT_FLOAT_EQ(taser->PowerValue(), 15.0f);
  ASSERT_NE(taser->ActiveAudioClip(), nullptr);
  EXPECT_EQ(taser->ActiveAudioClip()->Address(), "Assets/SFX/Taser/Taser_3.wav");
  ASSERT_NE(taser->TaserInstance(), nullptr);
  EXPECT_EQ(taser->TaserInstance()->Name(), "Taser 3");
  EXPECT_EQ(taser->gameplaySelectItemScroller.lock()->CurrentItemIndex(), 2);
  ASSERT_EQ(Events("play_content").size(), 1u);
  EXPECT_NE(Events("play_content")[0].find("\"Content_name\":\"Taser_3\""), std::string::npos);
  // One taser on screen: the first one went.
  RunFrames(1);
  // Counts live roots whose name starts with \"Taser \". The space matters, since the view's own
  // name starts with TaserGameView and must not be counted.
  int tasers = 0;
  for (const auto& object : Eng().Scenes().ActiveScene().Roots()) {
    if (object->Name().rfind("Taser ", 0) == 0 && !object->IsDestroyed()) ++tasers;
  }
  EXPECT_EQ(tasers, 1);

  // A fresh press shows that the trigger uses the new item's clip and the new taser's arcs, not
  // those of the item before.
  Press();
  EXPECT_EQ(LastSound()->address, "Assets/SFX/Taser/Taser_3.wav");
  EXPECT_TRUE(LastSound()->loop);
  EXPECT_TRUE(EffectsOn());
}

TEST_F(TaserTest, AnEmptyTaserSwappedForAnotherComesBackFullWithoutTheRechargeButton) {
  OpenWithoutAds(0);
  ASSERT_EQ(sim->SetRemoteValue("inter_taser", 0), "");
  Press();
  RunFor(15.1);
  Release();
  ASSERT_TRUE(Active(taser->rechargePanel));
  // The strip and the back button stay above the panel's dim.
  EXPECT_TRUE(ChromeShown());
  // The recharge button is never tapped here: the switch alone has to close the panel and fill the
  // store.
  TapStripTile(1);
  RunFor(0.3);
  EXPECT_FALSE(Active(taser->rechargePanel));
  EXPECT_FLOAT_EQ(taser->PowerValue(), 15.0f);
  ASSERT_NE(taser->TaserInstance(), nullptr);
  // Running empty had set the first taser inactive, so the new one is checked for being visible
  // and not just for being there.
  EXPECT_TRUE(taser->TaserInstance()->ActiveSelf());
  EXPECT_EQ(taser->TaserInstance()->Name(), "Taser 2");
}

TEST_F(TaserTest, TappingTheCurrentItemNeitherCountsNorSwitches) {
  OpenWithoutAds(4);
  TapStripTile(4);
  // The count drives the interstitial on every n-th switch, so a tap on the current item must not
  // bring the next ad closer.
  EXPECT_EQ(taser->GameplayContentSwitchCount(), 0);
  EXPECT_TRUE(Events("play_content").empty());
  EXPECT_EQ(taser->ActiveAudioClip()->Address(), "Assets/SFX/Taser/Taser_5.wav");
}

struct SwitchCase {
  const char* name;
  // The n of every n-th switch. Zero and negative values mean no interstitial on switches at all.
  int interTaser;
  // Has to be on as well: with it off, no switch shows an interstitial even when interTaser is 3.
  bool interIngame;
  bool interReady;
  std::vector<int> switchesWithInterstitial;  // 1-based
  // Defaults to false, so only the row about preloading has to name it.
  bool preloadingInterstitial = false;
};

class TaserSwitchAdTest : public TaserTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TaserSwitchAdTest, EveryNthSwitchWaitsForTheInterstitial) {
  const SwitchCase& c = GetParam();
  ASSERT_EQ(sim->SetRemoteValue("inter_taser", c.interTaser), "");
  ASSERT_EQ(sim->SetRemoteValue("inter_ingame", c.interIngame), "");
  sim->SetInterAvailable(c.interReady);
  // Shuts off the other interstitials, so that each one counted below comes from a switch.
  OpenWithoutAds(0);
  // Set after opening, so it is in force for the switches and not for the opening itself.
  root->IsPreloadInterAds = c.preloadingInterstitial;

  std::vector<int> withInterstitial;
  // Items 1, 0, 1, 0, ... so every tap is a switch.
  for (int i = 1; i <= 7; ++i) {
    // The screen opens on item 0 and the targets run 1, 0, 1 and so on, so no tap ever hits the
    // current item, which would not count.
    const int target = i % 2;
    // The helper returns a running total, so each round compares it with its value before the tap.
    const std::size_t before = Interstitials();
    TapStripTile(target);
    RunFrames(2);
    if (Interstitials() > before) {
      withInterstitial.push_back(i);
      // While the ad is up the old item must stay current. The switch is applied only after
      // CloseAd, which the check after this block confirms.
      EXPECT_NE(taser->CurrentItemIndex(), target) << "switch " << i << " was applied before the interstitial ended";
      EXPECT_EQ(sim->Screen().interRequestCode, quelmar::GameConstants::ADS_REQUEST_CODE_TASER_CONTENT_SWITCH);
      ASSERT_TRUE(sim->CloseAd());
      RunFor(0.2);
    }
    EXPECT_EQ(taser->CurrentItemIndex(), target) << "switch " << i;
    RunFor(0.4);
  }
  EXPECT_EQ(withInterstitial, c.switchesWithInterstitial);
  // Every switch counts, with or without an ad. That is why n = 3 gives switches 3 and 6 out of
  // seven, and n = 2 gives 2, 4 and 6.
  EXPECT_EQ(taser->GameplayContentSwitchCount(), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaserSwitchAdTest,
                         ::testing::Values(SwitchCase{"EveryThird", 3, true, true, {3, 6}},
                                           SwitchCase{"EverySecond", 2, true, true, {2, 4, 6}},
                                           SwitchCase{"Off", 0, true, true, {}},
                                           SwitchCase{"Negative", -2, true, true, {}},
                                           SwitchCase{"IngameOff", 3, false, true, {}},
                                           SwitchCase{"NotReady", 3, true, false, {}},
                                           SwitchCase{"WhileOneIsPreloading", 3, true, true, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An ad is due on every second switch, with one switch before hiding and one after. A count
// carried over would reach 2 and show an interstitial on the second, so none may appear.
TEST_F(TaserTest, TheSwitchCountStartsAgainEachTimeTheViewShows) {
  ASSERT_EQ(sim->SetRemoteValue("inter_taser", 2), "");
  OpenWithoutAds(0);
  TapStripTile(1);
  RunFor(0.4);
  view->Hide();
  RunFor(0.5);
  // Plain Open is enough: the values set by OpenWithoutAds above still hold. Item 1 is opened so
  // that the tap on 0 is a real switch.
  Open(1);
  EXPECT_EQ(taser->GameplayContentSwitchCount(), 0);
  TapStripTile(0);
  RunFrames(2);
  EXPECT_EQ(Interstitials(), 0u);
  EXPECT_EQ(taser->CurrentItemIndex(), 0);
}

TEST_F(TaserTest, TheBackButtonReturnsToTheStunGunListAndTheTaserGoes) {
  OpenWithoutAds(0);
  engine::SceneObject* spawned = taser->TaserInstance();
  ASSERT_NE(spawned, nullptr);
  taser->backButton.lock()->Tap();
  // No frame has run since the tap. The view is only starting to hide, yet the taser, the banner
  // and the in-game flag must be gone already.
  EXPECT_TRUE(view->IsHiding());
  EXPECT_TRUE(preview->IsShowing());
  EXPECT_FALSE(root->InGameView);
  EXPECT_EQ(taser->TaserInstance(), nullptr);
  // The list must have been filled again with stun guns, not merely shown.
  auto* list = preview->Object().GetComponent<quelmar::PreviewSelectItemViewController>();
  ASSERT_TRUE(list->Data().has_value());
  EXPECT_EQ((*list->Data())[0].Type, ModeType::StunGun);
  EXPECT_FALSE(sim->Screen().banner);
  // Tile taps now go to the list, not to the hidden screen.
  RunFor(0.5);
  // Published directly, as a tile tap would be. If the hidden screen were still listening, this
  // would count as a switch from item 0 to item 3.
  engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{3, ModeType::StunGun, 3}});
  EXPECT_EQ(taser->GameplayContentSwitchCount(), 0);
}

TEST_F(TaserTest, LeavingReleasesTheScreensSoundsAndComingBackLoadsThemAgain) {
  const engine::AssetKey zap("Assets/SFX/Taser/Taser_2.wav");
  OpenWithoutAds(1);
  EXPECT_EQ(quelmar::AddressableLoader::ReferenceCount(zap), 1);
  EXPECT_TRUE(quelmar::AddressableLoader::HasGroup(quelmar::AssetGroup::TaserView));
  taser->backButton.lock()->Tap();
  // Checked without running a frame: the sound and its group are released within the tap, not when
  // the hide animation ends.
  EXPECT_EQ(quelmar::AddressableLoader::ReferenceCount(zap), 0);
  EXPECT_FALSE(quelmar::AddressableLoader::HasGroup(quelmar::AssetGroup::TaserView));
  EXPECT_EQ(taser->ActiveAudioClip(), nullptr);
  // Gives the hide time to finish before the screen is opened again.
  RunFor(1.0);
  OpenWithoutAds(1);
  // One again, not two: each visit takes a single reference and gives it back.
  EXPECT_EQ(quelmar::AddressableLoader::ReferenceCount(zap), 1);
  ASSERT_NE(taser->ActiveAudioClip(), nullptr);
  EXPECT_EQ(taser->ActiveAudioClip()->Address(), zap.Address());
}

TEST_F(TaserTest, WithTheCategoryInterstitialOnTheBackButtonLeavesOnlyOnceItIsClosed) {
  // Needs plain Open below, since OpenWithoutAds sets this same value to false.
  ASSERT_EQ(sim->SetRemoteValue("inter_ingame_category", true), "");
  Open(0);
  RunFor(0.4);
  taser->backButton.lock()->Tap();
  RunFrames(2);
  EXPECT_EQ(Interstitials(), 1u);
  // With the ad still open the screen must not have begun to leave.
  EXPECT_FALSE(view->IsHiding() || view->IsHidden());
  // A second tap inside the click lock asks for nothing more.
  taser->backButton.lock()->Tap();
  RunFrames(2);
  EXPECT_EQ(Interstitials(), 1u);
  ASSERT_TRUE(sim->CloseAd());
  RunFor(0.2);
  // Either state will do, because the hide animation may or may not be over 0.2 s after the ad
  // closes. The same goes for the list on the next line.
  EXPECT_TRUE(view->IsHiding() || view->IsHidden());
  EXPECT_TRUE(preview->IsShowing() || preview->IsVisible());
}

TEST_F(TaserTest, LeavingWhileTheTriggerIsHeldStopsTheZap) {
  OpenWithoutAds(0);
  Press();
  RunFor(0.3);
  // Taken before hiding, as the sound is asked about by handle once the screen has gone.
  const std::int64_t zap = taser->ActiveAudioClipSource();
  // Hides with the pointer still down. No Release follows, so leaving must itself end the hold,
  // the zap and the ticks.
  view->Hide();
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(zap));
  EXPECT_FALSE(taser->IsHold());
  const std::size_t ticks = haptics.size();
  RunFor(0.5);
  EXPECT_EQ(haptics.size(), ticks);
}

TEST_F(TaserTest, ATaserArrivingAfterTheViewHidOrAfterALaterSwitchIsNotLeftOnScreen) {
  ASSERT_EQ(sim->SetRemoteValue("inter_taser", 0), "");
  OpenWithoutAds(0);
  // Two switches in one frame: only the second item's load applies.
  engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{5, ModeType::StunGun, 5}});
  // No frame runs between the two events, so the load for item 5 is overtaken while under way.
  // Whichever finishes first, the clip and the taser must be those of item 7, numbered 8.
  engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{7, ModeType::StunGun, 7}});
  RunFor(0.5);
  EXPECT_EQ(taser->ActiveAudioClip()->Address(), "Assets/SFX/Taser/Taser_8.wav");
  ASSERT_NE(taser->TaserInstance(), nullptr);
  EXPECT_EQ(taser->TaserInstance()->Name(), "Taser 8");

  // A load still on its way when the view hides.
  engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{2, ModeType::StunGun, 2}});
  // Hidden in the same frame as the request. The 0.5 s afterwards let a late load finish, and it
  // must not leave a taser behind.
  view->Hide();
  RunFor(0.5);
  for (const auto& object : Eng().Scenes().ActiveScene().Roots()) {
    // Destroyed objects can still be in the list of roots, so they are passed over.
    if (object->IsDestroyed()) continue;
    EXPECT_NE(object->Name().rfind("Taser ", 0), 0u) << object->Name() << " is still on screen";
  }
}

TEST_F(TaserTest, AZapSoundThatFailsToLoadLeavesTheTaserSilentAndIsReported) {
  // Does by hand what Open does, with index 11. SetUp registers sounds for indices 0 to 9 only, so
  // this item's sound cannot be found.
  const auto* step = quelmar::GameViewInitializers::Find(ModeType::StunGun);
  (*step)(*view, SelectItemCellData{11, ModeType::StunGun, 11});
  view->Show();
  RunFor(0.5);
  EXPECT_EQ(taser->ActiveAudioClip(), nullptr);
  EXPECT_EQ(taser->TaserInstance(), nullptr);
  // Exactly one failure is reported, although the clip and the taser are both missing afterwards.
  EXPECT_EQ(engine::UnobservedFailures::Take().size(), 1u);
  // The strip waits for the item: it is not filled.
  EXPECT_EQ(taser->gameplaySelectItemScroller.lock()->scroller.lock()->NumberOfCells(), 0);
  // The total is compared before and after the press, so any sound at all would fail the test, not
  // only a zap.
  const std::size_t played = engine::SoundManager::Instance().History().size();
  Press();
  EXPECT_EQ(engine::SoundManager::Instance().History().size(), played);
  Release();
}

TEST_F(TaserTest, TheArcsCrackleThroughTheirFramesWhileTheTriggerIsHeld) {
  OpenWithoutAds(0);
  auto* arcs = taser->TaserInstance()->FindDescendant("arcs", true);
  ASSERT_NE(arcs, nullptr);
  auto* flicker = arcs->GetComponent<quelmar::TaserArcFlicker>();
  ASSERT_NE(flicker, nullptr);
  Press();
  // One picture must be showing right from the press, before the first frame runs.
  EXPECT_GE(flicker->ShownFrame(), 0);
  // Counts, for each picture of the arc, in how many of the 120 frames below it was on.
  std::vector<int> seen(flicker->frames.size(), 0);
  int dark = 0;
  for (int frame = 0; frame < 120; ++frame) {
    RunFrames(1);
    int shown = 0;
    for (std::size_t i = 0; i < flicker->frames.size(); ++i) {
      if (flicker->frames[i].lock()->ActiveSelf()) {
        ++shown;
        ++seen[i];
      }
    }
    // At most one picture at a time. None at all is a dropout, counted in `dark`, which must stay
    // under 30 of the 120 frames, a quarter of the time.
    EXPECT_LE(shown, 1);
    if (shown == 0) ++dark;
  }
  // Two seconds of holding must show every picture at least once, so a flicker stuck on some of
  // them fails.
  for (int count : seen) EXPECT_GT(count, 0);
  // Dropouts are brief: the arc is there most of the time.
  EXPECT_LT(dark, 30);
}

}  // namespace

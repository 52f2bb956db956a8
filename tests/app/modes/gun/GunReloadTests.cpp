// The empty magazine, the reload prompt, the cracked glass and the swipe-down reload.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/modes/common/BrokenScreenView.h"
#include "tests/app/modes/gun/GunFixture.h"

namespace {

using quelmar::FireMode;
using quelmar::GunController;

// Adds what the reload tests share to the gun fixture: a magazine emptied by real taps, a made-up
// finger for the swipe handler and a count of reload sounds. The parameterised suites below derive
// from it too.
class GunReloadTest : public guntest::GunTest {
 protected:
  // Gun 6 (five rounds, 2.8 s reload), emptied by five single shots.
  GunController& OpenEmptySniper() {
    GunController& gun = OpenGun(5);
    for (int i = 0; i < 5; ++i) {
      Tap();
      RunFor(0.2);
    }
    EXPECT_EQ(gun.CurrentAmmo(), 0);
    // Shots fired to empty the magazine are left out, so ShotsOf afterwards counts only what the
    // test itself fires.
    ForgetSounds();
    return gun;
  }

  // Sets only the two positions. Nothing goes through touch input: the tests hand the finger
  // straight to HandleFingerUpForReload. Screen y grows upwards, so a negative dy is a downward
  // swipe: Swipe(0, -200) runs from y 1200 to y 1000.
  static engine::Finger Swipe(float dx, float dy) {
    engine::Finger finger;
    finger.startScreenPosition = {500.0f, 1200.0f};
    finger.screenPosition = {500.0f + dx, 1200.0f + dy};
    return finger;
  }

  // Reads the whole sound history, not just the part after ForgetSounds, so a test that expects
  // one sound must not have reloaded earlier.
  std::size_t ReloadSounds() const {
    std::size_t count = 0;
    for (const auto& played : engine::SoundManager::Instance().History())
      count += played.address == guntest::RELOAD_SOUND;
    return count;
  }
};

TEST_F(GunReloadTest, TheShotThatEmptiesTheMagazineShowsThePromptAndADownwardSwipeReloadsWithItsSound) {
  GunController& gun = OpenEmptySniper();
  EXPECT_TRUE(ReloadOverlayShown());
  EXPECT_EQ(AmmoText(), "0/5");
  int started = 0;
  int completed = 0;
  std::vector<std::pair<int, int>> changes;
  auto a = gun.OnReloadStarted.Subscribe([&] { ++started; });
  // `changes` has to be empty still when completion is announced, which pins the order:
  // OnReloadComplete first, then OnAmmoChanged.
  auto b = gun.OnReloadComplete.Subscribe([&] {
    ++completed;
    EXPECT_TRUE(changes.empty()) << "the count follows the completion";
  });
  auto c = gun.OnAmmoChanged.Subscribe([&](int current, int max) { changes.emplace_back(current, max); });

  controller->HandleFingerUpForReload(Swipe(0.0f, -200.0f));
  EXPECT_TRUE(gun.IsReloading());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ReloadSounds(), 1u);
  controller->HandleFingerUpForReload(Swipe(0.0f, -200.0f));
  EXPECT_EQ(started, 1) << "a second reload does not start while one runs";
  // The reload takes 2.8 s. The checks bracket its end: 2.7 s is just short of it, and the next
  // 0.2 s passes it at 2.9 s.
  RunFor(2.7);
  EXPECT_TRUE(ReloadOverlayShown());
  EXPECT_EQ(completed, 0);
  RunFor(0.2);
  EXPECT_EQ(completed, 1);
  // A single change straight to 5 of 5: the magazine is refilled in one step, not round by round.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{5, 5}}));
  EXPECT_FALSE(ReloadOverlayShown());
  EXPECT_EQ(AmmoText(), "5/5");
  // One shot proves the gun fires again. The count is 1 rather than 6 because OpenEmptySniper
  // forgot the first five.
  Tap();
  RunFor(0.2);
  EXPECT_EQ(guntest::GunTest::ShotsOf(6), 1u);
}

TEST_F(GunReloadTest, TheShotThatEmptiesTheMagazineCracksTheGlassAtItsHitOnceItsBangIsHeard) {
  GunController& gun = OpenGun(5);
  auto glass = controller->brokenScreenOverlay.lock();
  ASSERT_NE(glass, nullptr);
  std::vector<std::pair<std::size_t, bool>> hits;  // shots heard and the glass shown, at each hit
  // Sampled inside the hit event, so each pair shows the state at that moment: the shot's own bang
  // is already counted, and at the fifth hit the glass is already up when this subscriber runs.
  auto watch = gun.OnShotHit.Subscribe([&] { hits.emplace_back(ShotsOf(6), glass->ActiveSelf()); });
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(glass->ActiveSelf()) << "before shot " << i + 1;
    Tap();
    RunFor(0.2);
  }
  EXPECT_EQ(hits,
            (std::vector<std::pair<std::size_t, bool>>{{1, false}, {2, false}, {3, false}, {4, false}, {5, true}}));
  // With the 0.2 s after the last tap, this runs past the glass's whole lifetime.
  RunFor(quelmar::BrokenScreenView::LIFETIME_SECONDS);
  EXPECT_FALSE(glass->ActiveSelf()) << "the glass takes itself away";

  // Reloaded, the next magazine's first shots leave the glass whole.
  controller->HandleFingerUpForReload(Swipe(0.0f, -200.0f));
  // Longer than the 2.8 s reload, so the tap below fires from a full magazine.
  RunFor(3.0);
  Tap();
  RunFor(0.2);
  EXPECT_FALSE(glass->ActiveSelf());
}

// The glass cracks when the magazine runs out whatever empties it: single shots (out of ammo before the
// hit), bursts (out of ammo after the last hit) and bursts of the guns whose last flare is cancelled by the
// return to idle.
struct EmptyingCase {
  const char* name;
  // Zero-based, as OpenGun takes it: 5 is the gun whose sound is number 6.
  int gun;
  FireMode mode;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const EmptyingCase& c, std::ostream* out) { *out << c.name; }

class GunEmptyingTest : public GunReloadTest, public ::testing::WithParamInterface<EmptyingCase> {};

TEST_P(GunEmptyingTest, TheGlassCracksWhenTheMagazineRunsOut) {
  const EmptyingCase& c = GetParam();
  GunController& gun = OpenGun(c.gun);
  auto glass = controller->brokenScreenOverlay.lock();
  ASSERT_NE(glass, nullptr);
  SelectMode(c.mode);
  if (c.mode == FireMode::Auto) {
    Press();
    // The cap is 30 s at 60 frames a second. A gun that stops firing early ends the loop there and
    // fails the ammo assertion below instead of hanging the test.
    for (int frame = 0; frame < 60 * 30 && gun.CurrentAmmo() > 0; ++frame) {
      EXPECT_FALSE(glass->ActiveSelf()) << "with " << gun.CurrentAmmo() << " rounds left";
      RunFrames(1);
    }
    Release();
  } else {
    // One tap may spend several rounds in burst mode, so the loop watches the ammo and uses 200
    // only as a cap.
    for (int shot = 0; shot < 200 && gun.CurrentAmmo() > 0; ++shot) {
      EXPECT_FALSE(glass->ActiveSelf()) << "with " << gun.CurrentAmmo() << " rounds left";
      Tap();
      RunFor(0.6);
    }
  }
  ASSERT_EQ(gun.CurrentAmmo(), 0);
  // The last round can be spent before its hit lands, so the glass gets a moment to appear.
  RunFor(0.3);
  EXPECT_TRUE(glass->ActiveSelf());
  EXPECT_TRUE(ReloadOverlayShown());
}

// The names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(FireModes, GunEmptyingTest,
                         ::testing::Values(EmptyingCase{"Single", 5, FireMode::Single},
                                           EmptyingCase{"Auto", 1, FireMode::Auto},
                                           EmptyingCase{"Burst", 1, FireMode::Burst},
                                           EmptyingCase{"BurstWithADelayedFlare", 5, FireMode::Burst},
                                           EmptyingCase{"BurstWithADelayedFlareOfALongMagazine", 0, FireMode::Burst}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunReloadTest, AReloadWithAFullMagazineDoesNothing) {
  GunController& gun = OpenGun(0);
  int started = 0;
  auto token = gun.OnReloadStarted.Subscribe([&] { ++started; });
  // Calls the reload handler directly, so it is the full magazine that refuses the reload and not
  // the swipe check.
  controller->OnClickReload();
  EXPECT_FALSE(gun.IsReloading());
  EXPECT_EQ(started, 0);
  EXPECT_EQ(ReloadSounds(), 0u);
}

TEST_F(GunReloadTest, WithRoundsLeftNoSwipeReloads) {
  GunController& gun = OpenGun(5);
  Tap();
  RunFor(0.2);
  // The swipe is far longer than the 35 pixels needed, so only the four rounds left can be what
  // stops the reload.
  controller->HandleFingerUpForReload(Swipe(0.0f, -300.0f));
  EXPECT_FALSE(gun.IsReloading());
  EXPECT_EQ(gun.CurrentAmmo(), 4);
}

TEST_F(GunReloadTest, AGunDestroyedDuringItsReloadNeverCompletes) {
  GunController& gun = OpenEmptySniper();
  int completed = 0;
  auto token = gun.OnReloadComplete.Subscribe([&] { ++completed; });
  controller->OnClickReload();
  // Hiding the view unloads the gun in mid-reload. The 3.5 s that follow would have covered the
  // full 2.8 s, and `gun` is not touched again after this point.
  gunView->Hide();
  RunFor(3.5);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(controller->LoadedGun(), nullptr);
  EXPECT_FALSE(ReloadOverlayShown());
}

struct SwipeCase {
  const char* name;
  float dx;
  float dy;
  bool reloads;
};

class ReloadSwipeTest : public GunReloadTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ReloadSwipeTest, OnlyAMostlyDownwardSwipeOfAtLeast35PixelsReloads) {
  const SwipeCase& c = GetParam();
  GunController& gun = OpenEmptySniper();
  controller->HandleFingerUpForReload(Swipe(c.dx, c.dy));
  EXPECT_EQ(gun.IsReloading(), c.reloads) << c.name;
}

// Length and direction are both tested near their limits. A drop of 35 pixels reloads and one of
// 30 does not. With a drop of 40, a sideways drift of 45 still passes and 60 does not, so the
// direction limit lies between 1.125 and 1.5 times the drop.
INSTANTIATE_TEST_SUITE_P(
    Swipes, ReloadSwipeTest,
    ::testing::Values(SwipeCase{"down40_side10", 10.0f, -40.0f, true},
                      SwipeCase{"down40_side_left10", -10.0f, -40.0f, true},
                      SwipeCase{"down40_side45", 45.0f, -40.0f, true}, SwipeCase{"down40_side60", 60.0f, -40.0f, false},
                      SwipeCase{"down30", 0.0f, -30.0f, false}, SwipeCase{"down35", 0.0f, -35.0f, true},
                      SwipeCase{"up200", 0.0f, 200.0f, false}, SwipeCase{"sideways300", 300.0f, -5.0f, false},
                      SwipeCase{"tap", 0.0f, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(GunReloadTest, TheReloadPromptLivesOnItsOwnRootSoTheViewStaysInItsScene) {
  auto& overlay = quelmar::OverlayUIController::Instance();
  EXPECT_EQ(overlay.Object().Parent(), nullptr);
  EXPECT_EQ(overlay.Object().GetScene(), &Eng().Scenes().SurvivingScene());
  EXPECT_EQ(gunView->Object().GetScene(), &Eng().Scenes().ActiveScene());
  // Copied once, so that the begin and end iterators below belong to the same list.
  const auto linked = gunView->Object().LinkedObjects();
  EXPECT_NE(
      std::find_if(linked.begin(), linked.end(), [&](const auto& object) { return object.get() == &overlay.Object(); }),
      linked.end());
}

TEST_F(GunReloadTest, ThePromptIsHiddenWhenItsControllerWakesWhateverTheTemplateSaid) {
  // The overlay already running is destroyed and given a frame before a second controller of its
  // type is made.
  quelmar::OverlayUIController::Instance().Object().Destroy();
  RunFrames(1);
  auto& layer = engine::SceneObject::Create("AnotherOverlay");
  // The layer stays inactive while it is put together, so the controller wakes only at
  // SetActive(true), when its reloadOverlay link is already set.
  layer.SetActive(false);
  auto& prompt = engine::SceneObject::Create("reloadOverlay", &layer);
  prompt.SetActive(true);
  auto& controllerOfPrompt = layer.AddComponent<quelmar::OverlayUIController>();
  controllerOfPrompt.reloadOverlay = prompt.Weak();
  layer.SetActive(true);
  EXPECT_FALSE(prompt.ActiveSelf());
  controllerOfPrompt.ShowReloadUI();
  EXPECT_TRUE(prompt.ActiveSelf());
}

}  // namespace

// The fire modes as a user meets them on the gun screen: presses, holds, releases and shakes, with the
// shots counted by the fire sound each one plays.

#include <gtest/gtest.h>

#include <cmath>

#include "app/sdk/messages/ShakeDeviceEvent.h"
#include "content/items/GunItems.h"
#include "engine/messaging/IMessageHub.h"
#include "engine/tasks/UnobservedFailures.h"
#include "tests/app/modes/gun/GunFixture.h"

namespace {

using quelmar::FireMode;
using quelmar::GunController;

class GunFireModeTest : public guntest::GunTest {
 protected:
  // Sends the shake through the message hub, as a device message, so the tests also cover the way
  // it reaches the gun.
  void Shake() {
    quelmar::ServiceLocator::Instance().Resolve<engine::IMessageHub>().Publish(quelmar::ShakeDeviceEvent{this});
  }
};

TEST_F(GunFireModeTest, ANewOpeningStartsInSingleWithAnEmptyLabelUntilTheGunArrivesWithAFullMagazine) {
  quelmar::SoundConfig config;
  config.id = 0;
  config.type = quelmar::SoundType::GUN;
  controller->Init(config);
  // No frame runs until RunFor below, so these checks see the screen before the gun has loaded.
  // The toggle at index 2 is the one for Single: it is on, and cannot be pressed while its mode is
  // chosen.
  gunView->Show();
  EXPECT_EQ(controller->CurrentFireMode(), FireMode::Single);
  EXPECT_TRUE(controller->arrButton[2].lock()->IsOn());
  EXPECT_FALSE(controller->arrButton[2].lock()->Interactable());
  EXPECT_EQ(AmmoText(), "");
  RunFor(0.5);
  ASSERT_NE(controller->LoadedGun(), nullptr);
  EXPECT_EQ(AmmoText(), "15/15");
  EXPECT_EQ(controller->LoadedGun()->CurrentFireMode(), FireMode::Single);
}

TEST_F(GunFireModeTest, SingleFiresOneShotPerPressWithSoundVibrationTorchAndHaptic) {
  GunController& gun = OpenGun(0);
  Tap();
  RunFor(0.3);
  Tap();
  RunFor(0.3);
  // ShotsOf takes the gun's number counted from one, so gun id 0 is 1 here. Two presses take a
  // magazine of 15 down to 13.
  EXPECT_EQ(ShotsOf(1), 2u);
  EXPECT_EQ(gun.CurrentAmmo(), 13);
  EXPECT_EQ(AmmoText(), "13/15");
  ASSERT_EQ(Calls("Vibrate"), 2u);
  EXPECT_EQ(sim->RecordsNamed("Vibrate")[0].args.at("durationMs"), 50);
  EXPECT_EQ(Calls("ActiveFlashLight"), 2u);
  // The haptic length is in seconds and the vibration above in milliseconds; 0.05 s and 50 ms are
  // the same length.
  EXPECT_NEAR(engine::HapticsPlayer::Instance().Last().durationSeconds, 0.05, 1e-9);
}

TEST_F(GunFireModeTest, EveryShotShowsOneFlareAtTheMuzzleThatIsGoneASecondLater) {
  GunController& gun = OpenGun(2);
  engine::SceneObject* muzzle = gun.flashFxPosition.lock().get();
  ASSERT_NE(muzzle, nullptr);
  Tap();
  RunFrames(1);
  ASSERT_EQ(muzzle->Children().size(), 1u);
  auto* animation = muzzle->Children()[0]->GetComponent<engine::SkeletalAnimation>();
  ASSERT_NE(animation, nullptr);
  // The flare skin is numbered from one as well, so gun id 2 shows "skin3".
  EXPECT_EQ(animation->SkinName(), "skin3");
  EXPECT_EQ(animation->CurrentAnimation(), "play");
  RunFor(1.05);
  EXPECT_TRUE(muzzle->Children().empty());
}

TEST_F(GunFireModeTest, BurstFiresFourShotsATenthApartAndAPressDuringTheBurstAddsNone) {
  GunController& gun = OpenGun(1);  // a revolver of six rounds: one burst leaves two
  SelectMode(FireMode::Burst);
  Tap();
  RunFor(0.15);
  // The burst fires at about 0, 0.1, 0.2 and 0.3 s, so this press at 0.15 s falls in the middle of
  // it. If it were queued or started a second burst, there would be more than four shots and fewer
  // than two rounds left.
  Tap();
  RunFor(0.5);
  const auto times = ShotTimes(2);
  ASSERT_EQ(times.size(), 4u);
  // The tolerance of 0.02 s is a little more than one frame at 60 frames a second, since a shot
  // can only fall on a frame.
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1, 0.02);
  EXPECT_EQ(gun.CurrentAmmo(), 2);
  EXPECT_FALSE(gun.IsFiring());
}

TEST_F(GunFireModeTest, ABurstThatEmptiesTheMagazineStopsAtTheLastRoundAndShowsTheReloadPrompt) {
  GunController& gun = OpenGun(1);
  SelectMode(FireMode::Burst);
  Tap();
  RunFor(0.6);
  // The first burst leaves 2 of 6 rounds, so this one must end after two shots. Six sounds in
  // total show that no shot is played without a round.
  Tap();
  RunFor(0.6);
  EXPECT_EQ(ShotsOf(2), 6u);
  EXPECT_EQ(gun.CurrentAmmo(), 0);
  EXPECT_EQ(AmmoText(), "0/6");
  EXPECT_TRUE(ReloadOverlayShown());
  EXPECT_FALSE(gun.IsFiring());
}

TEST_F(GunFireModeTest, AutoFiresAtASteadyIntervalWhileHeldAndStopsOnRelease) {
  GunController& gun = OpenGun(4);  // an assault rifle: 0.13 s between shots
  SelectMode(FireMode::Auto);
  Press();
  RunFor(1.0);
  Release();
  const std::size_t whileHeld = ShotsOf(5);
  RunFor(1.0);
  EXPECT_EQ(ShotsOf(5), whileHeld);
  EXPECT_FALSE(controller->IsHolding());
  const auto times = ShotTimes(5);
  // Shots come 9 / 60 = 0.15 s apart, so a hold of one second has room for a first shot and six
  // more by 0.9 s. The loop below starts at the second gap and leaves the first one unchecked.
  ASSERT_GE(times.size(), 7u);
  // At 60 frames a second the countdown of 0.13 s fires every ceil(0.13 / dt) + 1 = 9 frames.
  for (std::size_t i = 2; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 9.0 / 60.0, 1e-6);
  EXPECT_EQ(gun.CurrentAmmo(), 30 - static_cast<int>(times.size()));
}

TEST_F(GunFireModeTest, AutoStopsWhenTheMagazineRunsDryEvenWithTheFingerStillDown) {
  GunController& gun = OpenGun(3);  // a pump shotgun of eight shells, 0.5 s apart
  SelectMode(FireMode::Auto);
  Press();
  // Eight shells 0.5 s apart are gone after about 4 s, so the remaining time would show any shot
  // from an empty magazine. The hold must have ended by itself, as Release comes after the checks.
  RunFor(6.0);
  EXPECT_EQ(ShotsOf(4), 8u);
  EXPECT_EQ(gun.CurrentAmmo(), 0);
  EXPECT_FALSE(controller->IsHolding());
  EXPECT_TRUE(ReloadOverlayShown());
  Release();
}

TEST_F(GunFireModeTest, ShakeModeIgnoresPressesAndFiresAtMostOncePerThreeTenthsOfASecond) {
  GunController& gun = OpenGun(0);
  SelectMode(FireMode::Shake);
  Tap();
  RunFrames(2);
  EXPECT_EQ(ShotsOf(1), 0u);
  Shake();
  RunFor(0.1);
  Shake();
  RunFor(0.1);
  Shake();
  EXPECT_EQ(ShotsOf(1), 1u);
  // Counted from the first shake, the others come at about 0.1, 0.2 and 0.35 s. The last is past
  // the 0.3 s limit and fires. Refused shakes must not restart the wait, or the one at 0.2 s would
  // block it.
  RunFor(0.15);
  Shake();
  EXPECT_EQ(ShotsOf(1), 2u);
  EXPECT_EQ(gun.CurrentAmmo(), 13);
}

TEST_F(GunFireModeTest, AShakeOutsideShakeModeOrWithAnEmptyMagazineFiresNothing) {
  GunController& gun = OpenGun(1);
  Shake();
  EXPECT_EQ(ShotsOf(2), 0u);
  SelectMode(FireMode::Burst);
  Tap();
  RunFor(0.5);
  Tap();
  RunFor(0.5);
  ASSERT_EQ(gun.CurrentAmmo(), 0);
  SelectMode(FireMode::Shake);
  // Clears the sound history, so the six shots of the two bursts do not count in the check below.
  // The out-of-ammo handler is also added after the magazine is empty, so it can hear nothing but
  // the shake.
  engine::SoundManager::Instance().ResetForTests();
  int outOfAmmo = 0;
  auto token = gun.OnOutOfAmmo.Subscribe([&] { ++outOfAmmo; });
  Shake();
  RunFor(0.5);
  EXPECT_EQ(ShotsOf(2), 0u);
  EXPECT_EQ(outOfAmmo, 0);
}

TEST_F(GunFireModeTest, PressingWithAnEmptyMagazineFiresNothingAndKeepsThePrompt) {
  GunController& gun = OpenGun(5);  // a sniper rifle of five rounds
  for (int i = 0; i < 5; ++i) {
    Tap();
    RunFor(0.2);
  }
  ASSERT_EQ(gun.CurrentAmmo(), 0);
  // Forgets the five real shots, so a count of zero refers to the sixth press alone.
  engine::SoundManager::Instance().ResetForTests();
  Tap();
  RunFor(0.2);
  EXPECT_EQ(ShotsOf(6), 0u);
  EXPECT_TRUE(ReloadOverlayShown());
}

// A gun kind and its fire rate with the interval they should give, in seconds.
struct IntervalCase {
  quelmar::GunType type;
  std::int32_t fireRate;
  float expected;
};

class AutoFireIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(AutoFireIntervalTest, KindGivesTheIntervalAndOtherKindsUseTheFireRate) {
  const IntervalCase& c = GetParam();
  EXPECT_FLOAT_EQ(GunController::AutoFireIntervalOf(c.type, c.fireRate), c.expected);
}

// The five named kinds share a rate of 5, which by itself would give 1 / 5 = 0.2 s, so their
// different results show that the rate is ignored. Kind 7 has no interval of its own: a rate of 20
// gives 1 / 20 = 0.05 s, and a rate of 0 gives 1 s instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(Kinds, AutoFireIntervalTest,
                         ::testing::Values(IntervalCase{quelmar::GunType::PISTOL, 5, 0.3f},
                                           IntervalCase{quelmar::GunType::SHOTGUN, 5, 0.5f},
                                           IntervalCase{quelmar::GunType::RIFLE, 5, 0.13f},
                                           IntervalCase{quelmar::GunType::MACHINEGUN, 5, 0.1f},
                                           IntervalCase{quelmar::GunType::SNIPER, 5, 1.0f},
                                           IntervalCase{static_cast<quelmar::GunType>(7), 0, 1.0f},
                                           IntervalCase{static_cast<quelmar::GunType>(7), 20, 0.05f}));

TEST(BurstStaggerTest, OnlyItemsZeroFourFiveAndEightShowTheirBurstFlaresHalfWay) {
  for (int id = 0; id < 12; ++id) {
    EXPECT_EQ(GunController::IsBurstStaggeredMuzzleRealityGun(id), id == 0 || id == 4 || id == 5 || id == 8) << id;
  }
}

}  // namespace

namespace {

// A gun whose clip and flare skin are missing (item 12 has neither) still recoils, vibrates and flashes:
// silent, with the plain flare.
TEST_F(GunFireModeTest, AGunWithoutItsClipOrSkinFiresSilentlyWithThePlainFlare) {
  auto& object = engine::SceneObject::Create("Stray gun");
  // The visual is built from the first item, so the muzzle and the other parts exist. Init below
  // then gives it id 12, and the clip and the skin are looked up by that id.
  content::BuildGunVisual(object, content::GunItems::Default()[0], 0);
  auto* gun = object.GetComponent<GunController>();
  ASSERT_NE(gun, nullptr);
  quelmar::SoundConfig config;
  config.id = 12;
  config.type = quelmar::SoundType::GUN;
  gun->Init(config);
  gun->SetFireMode(FireMode::Single);
  RunFor(0.2);
  engine::UnobservedFailures::Take();
  EXPECT_TRUE(gun->HasFlareTemplate());
  EXPECT_FALSE(gun->HasFireSound());
  // History and records are cleared once loading is over, so the counts below come from the single
  // Play.
  engine::SoundManager::Instance().ResetForTests();
  sim->ClearRecords();
  // Play is started without waiting for its task, and the frame that follows carries the shot out.
  gun->Play().Forget();
  RunFrames(1);
  EXPECT_TRUE(engine::SoundManager::Instance().History().empty());
  EXPECT_EQ(Calls("Vibrate"), 1u);
  EXPECT_EQ(Calls("ActiveFlashLight"), 1u);
  engine::SceneObject* muzzle = gun->flashFxPosition.lock().get();
  ASSERT_EQ(muzzle->Children().size(), 1u);
  auto* animation = muzzle->Children()[0]->GetComponent<engine::SkeletalAnimation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_NE(animation->CurrentPicture(), nullptr);
  EXPECT_EQ(animation->CurrentPicture()->sprite, "Assets/Sprites/Effects/Muzzle_Flare_1.png");
}

}  // namespace

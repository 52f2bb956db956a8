// The frame/skin animation player: which picture shows when, skins, looping and completion, replay on
// enable, bad names, and objects destroyed while an animation plays.

#include "engine/media/SkeletalAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::SkeletalAnimation;

// Three frames of 0.1 s ("flash", "burst", "smoke"); skins name their pictures after themselves.
std::shared_ptr<engine::SkeletonData> FlareData(bool withDefault = true) {
  auto data = std::make_shared<engine::SkeletonData>();
  std::vector<std::string> skins = {"skin1", "skin3"};
  // Without this skin, an unknown skin name has nothing to fall back to.
  if (withDefault) skins.push_back("default");
  for (const auto& skin : skins) {
    data->AddSkin(skin, {{"flash", {skin + "/flash", nullptr}},
                         {"burst", {skin + "/burst", nullptr}},
                         {"smoke", {skin + "/smoke", nullptr}}});
  }
  // The whole play lasts 0.3 s; the times used in the tests below are chosen around that length.
  data->AddAnimation("play", {{{"flash", 0.1}, {"burst", 0.1}, {"smoke", 0.1}}});
  data->AddAnimation("idle", {{{"", 0.2}}});
  return data;
}

// Shared ground for the player tests: MakeFlare sets up a player and Shown tells what its image
// displays, so the tests can compare plain strings.
class SkeletalAnimationTest : public testsupport::EngineTest {
 protected:
  // A flare made as a template makes it: data, skin, animation and loop set before it wakes.
  SkeletalAnimation& MakeFlare(const std::string& skin, bool loop = false, const std::string& animation = "play") {
    auto& object = SceneObject::Create("Flare");
    // Kept inactive while the fields are filled in, because enabling is what starts the animation;
    // an active object would wake with no data or names set.
    object.SetActive(false);
    auto& player = object.AddComponent<SkeletalAnimation>();
    player.skeletonData = FlareData();
    player.initialSkinName = skin;
    player.animationName = animation;
    player.loop = loop;
    object.SetActive(true);
    return player;
  }
  // Tells a missing image from a disabled one. The player hides a picture by disabling its image,
  // so the sprite name alone would not show that nothing is drawn.
  static std::string Shown(const SkeletalAnimation& player) {
    auto* image = player.Object().GetComponent<engine::Image>();
    if (image == nullptr) return "(no image)";
    return image->Enabled() ? image->sprite : "(nothing)";
  }
};

struct FrameCase {
  double atSeconds;
  const char* shown;
};

// Takes the parameter through WithParamInterface because the fixture is already a gtest Test;
// TestWithParam would bring in a second Test base.
class SkeletalAnimationFrameTest : public SkeletalAnimationTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SkeletalAnimationFrameTest, ShowsThePictureOfTheFrameUnderGameTimeInTheChosenSkin) {
  SkeletalAnimation& flare = MakeFlare("skin3");
  RunFor(GetParam().atSeconds);
  EXPECT_EQ(Shown(flare), GetParam().shown);
}

// The first three times fall in the middle of a frame, so small rounding in the clock cannot tip
// the result into a neighbour. The last is well past 0.3 s and shows that the final picture stays.
INSTANTIATE_TEST_SUITE_P(Times, SkeletalAnimationFrameTest,
                         ::testing::Values(FrameCase{0.05, "skin3/flash"}, FrameCase{0.15, "skin3/burst"},
                                           FrameCase{0.25, "skin3/smoke"}, FrameCase{1.0, "skin3/smoke"}));

TEST_F(SkeletalAnimationTest, TheImageItDrawsThroughCatchesNoTaps) {
  SkeletalAnimation& flare = MakeFlare("skin1");
  // MakeFlare adds no image, so this one was made by the player.
  auto* image = flare.Object().GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->hitTestTarget);
  EXPECT_EQ(Shown(flare), "skin1/flash") << "the first frame shows as soon as it wakes";
}

TEST_F(SkeletalAnimationTest, APlayThatEndsTellsItsNameOnceAndStopsOnTheLastFrame) {
  SkeletalAnimation& flare = MakeFlare("skin1");
  std::vector<std::string> completed;
  auto subscription = flare.OnComplete([&](const std::string& name) { completed.push_back(name); });
  // Still in the third frame, which ends at 0.3 s; the next run goes to 0.75 s, far enough for a
  // wrongly repeated notice to show up.
  RunFor(0.25);
  EXPECT_TRUE(completed.empty());
  RunFor(0.5);
  EXPECT_EQ(completed, std::vector<std::string>{"play"});
  EXPECT_FALSE(flare.IsPlaying());
  EXPECT_EQ(Shown(flare), "skin1/smoke");
}

TEST_F(SkeletalAnimationTest, ALoopTellsEveryTurnAndStartsOverFromTheFirstFrame) {
  SkeletalAnimation& flare = MakeFlare("skin1", /*loop=*/true);
  int turns = 0;
  auto subscription = flare.OnComplete([&](const std::string&) { ++turns; });
  // Three turns of 0.3 s end at 0.9 s, and the remaining 0.05 s lies in the first frame of the
  // fourth.
  RunFor(0.95);
  EXPECT_EQ(turns, 3);
  EXPECT_TRUE(flare.IsPlaying());
  EXPECT_EQ(Shown(flare), "skin1/flash");
}

TEST_F(SkeletalAnimationTest, ItRunsOnScaledGameTime) {
  SkeletalAnimation& flare = MakeFlare("skin1");
  Eng().GetTime().SetTimeScale(0.5);
  // At half speed this is 0.075 s of game time, still in the first frame; unscaled, 0.15 s would
  // already show "burst".
  RunFor(0.15);
  EXPECT_EQ(Shown(flare), "skin1/flash");
  Eng().GetTime().SetTimeScale(0.0);
  // With the scale at zero the animation neither moves on nor ends, however long the run.
  RunFor(5.0);
  EXPECT_EQ(Shown(flare), "skin1/flash");
  EXPECT_TRUE(flare.IsPlaying());
}

TEST_F(SkeletalAnimationTest, ASkinChangedMidAnimationShowsTheSameFrameInTheNewSkin) {
  SkeletalAnimation& flare = MakeFlare("skin1");
  RunFor(0.15);
  EXPECT_TRUE(flare.SetSkin("skin3"));
  // No frame runs after SetSkin, so the call itself must swap the picture, and without restarting
  // the animation.
  EXPECT_EQ(Shown(flare), "skin3/burst");
}

TEST_F(SkeletalAnimationTest, AnUnknownSkinFallsBackToTheDefaultSkinElseShowsNothing) {
  SkeletalAnimation& flare = MakeFlare("skin42");
  EXPECT_EQ(Shown(flare), "default/flash");
  EXPECT_TRUE(log.ContainsSubstring("no skin 'skin42'"));

  auto& object = SceneObject::Create("Bare");
  // Added to an active object with no data, so nothing plays by itself and the test drives it by
  // hand.
  auto& bare = object.AddComponent<SkeletalAnimation>();
  bare.skeletonData = FlareData(/*withDefault=*/false);
  EXPECT_FALSE(bare.SetSkin("skin42"));
  // A missing skin does not stop Play: the animation runs its 0.3 s unseen and ends as usual.
  ASSERT_TRUE(bare.Play("play", false));
  EXPECT_EQ(Shown(bare), "(nothing)");
  RunFor(0.5);
  EXPECT_FALSE(bare.IsPlaying());
}

TEST_F(SkeletalAnimationTest, AnUnknownAnimationIsRefusedAndWhatPlayedGoesOn) {
  SkeletalAnimation& flare = MakeFlare("skin1", /*loop=*/true);
  // The name is looked up before the running animation is touched, so a refusal leaves the loop
  // and its name as they were.
  EXPECT_FALSE(flare.Play("explode", false));
  EXPECT_TRUE(log.ContainsSubstring("no animation 'explode'"));
  EXPECT_TRUE(flare.IsPlaying());
  EXPECT_EQ(flare.CurrentAnimation(), "play");

  auto& object = SceneObject::Create("NoData");
  auto& empty = object.AddComponent<SkeletalAnimation>();
  EXPECT_FALSE(empty.Play("play", false));
  // A player with no data must also get through its frame updates.
  RunFrames(2);
}

TEST_F(SkeletalAnimationTest, AFrameWithoutAPictureShowsNothing) {
  SkeletalAnimation& flare = MakeFlare("skin1", false, "idle");
  EXPECT_EQ(Shown(flare), "(nothing)");
}

TEST_F(SkeletalAnimationTest, EnablingAgainReplaysFromTheFirstFrame) {
  SkeletalAnimation& flare = MakeFlare("skin1");
  RunFor(0.5);
  ASSERT_FALSE(flare.IsPlaying());
  flare.Object().SetActive(false);
  // The initial skin is read again on each enable, so a reused object needs only this field set
  // while it is inactive.
  flare.initialSkinName = "skin3";  // a pooled flare handed to another gun
  flare.Object().SetActive(true);
  EXPECT_TRUE(flare.IsPlaying());
  EXPECT_EQ(Shown(flare), "skin3/flash");
}

TEST_F(SkeletalAnimationTest, StopHoldsTheFrameAndTellsNoCompletion) {
  SkeletalAnimation& flare = MakeFlare("skin1");
  int completions = 0;
  auto subscription = flare.OnComplete([&](const std::string&) { ++completions; });
  RunFor(0.15);
  flare.Stop();
  // Long enough for the play to have ended and told its completion, had Stop only hidden it.
  RunFor(1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Shown(flare), "skin1/burst");
}

TEST_F(SkeletalAnimationTest, ZeroLengthFramesAreRefused) {
  engine::SkeletonData data;
  EXPECT_THROW(data.AddAnimation("bad", {{{"flash", 0.0}}}), engine::ArgumentError);
  // The throw leaves nothing half added under the name.
  EXPECT_EQ(data.FindAnimation("bad"), nullptr);
}

// --- Lifetimes (run under the sanitizers) ----------------------------------------------------------------

TEST_F(SkeletalAnimationTest, AnObjectDestroyedWhilePlayingTellsNoCompletionAndItsHandlersOutliveIt) {
  int completions = 0;
  // Declared outside the block so that it outlives the player; disposing of it afterwards must not
  // reach into the destroyed object.
  engine::Subscription subscription;
  {
    SkeletalAnimation& flare = MakeFlare("skin1");
    subscription = flare.OnComplete([&](const std::string&) { ++completions; });
    RunFor(0.15);
    flare.Object().Destroy();
  }
  RunFor(1.0);
  EXPECT_EQ(completions, 0);
  subscription.Dispose();  // after the player is gone
}

TEST_F(SkeletalAnimationTest, AHandlerMayDestroyTheObjectOrPlayAgain) {
  SkeletalAnimation& first = MakeFlare("skin1");
  // Runs inside the player's own completion notice, so after calling its handlers the player
  // cannot count on its object still being there, nor on the animation still being the one that
  // ended.
  auto destroy = first.OnComplete([&](const std::string&) { first.Object().Destroy(); });
  SkeletalAnimation& second = MakeFlare("skin1");
  int replays = 0;
  auto replay = second.OnComplete([&](const std::string& name) {
    if (++replays < 3) second.Play(name, false);
  });
  // Three plays take about 0.9 s, and the third handler call starts no other, so the count stays
  // at 3 for the rest of the run.
  RunFor(1.5);
  EXPECT_EQ(replays, 3);
  // Only the second player is left; the first was destroyed by its handler.
  EXPECT_EQ(Eng().Scenes().FindObjectsOfType<SkeletalAnimation>(true).size(), 1u);
}

TEST_F(SkeletalAnimationTest, NewDataWhilePlayingKeepsTheOldPicturesUntilTheNextPlay) {
  SkeletalAnimation& flare = MakeFlare("skin1");
  RunFor(0.05);
  flare.skeletonData.reset();  // the only other owner of the data in play
  RunFor(0.1);
  // The player holds its own share of the data it plays, so frames and pictures stay valid at 0.15
  // s. Play reads the public field instead, which is now empty, and so refuses.
  EXPECT_EQ(Shown(flare), "skin1/burst");
  EXPECT_FALSE(flare.Play("play", false));
}

}  // namespace

// One shot's kick: when the visual hit comes, that a later shot or a return cancels a pending one, and that
// the gun settles back on its rest pose.

#include "app/modes/gun/GunRecoilController.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using quelmar::GunRecoilController;

class GunRecoilTest : public testsupport::EngineTest {
 protected:
  GunRecoilTest() : object(engine::SceneObject::Create("Gun")) {
    object.GetTransform().localPosition = {0.2f, -0.5f, 0.0f};
    recoil = &object.AddComponent<GunRecoilController>();
    recoil->punchDuration = 0.125f;
  }

  // Real seconds since start at each visual hit.
  std::function<void()> Record() {
    return [this] { hits.push_back(Eng().GetTime().RealtimeSinceStartup()); };
  }

  engine::SceneObject& object;
  GunRecoilController* recoil = nullptr;
  std::vector<double> hits;
};

TEST_F(GunRecoilTest, WithoutADelayTheVisualHitRunsDuringTheCall) {
  recoil->PlayRecoilOnce(Record(), 0.0f);
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_FALSE(recoil->HasPendingVisualHit());
}

struct DelayCase {
  float fraction;
  double timeScale;
  double expectedSeconds;
};

class GunRecoilDelayTest : public GunRecoilTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(GunRecoilDelayTest, TheVisualHitComesAfterThatFractionOfThePunchInRealTime) {
  const DelayCase& c = GetParam();
  Eng().GetTime().SetTimeScale(c.timeScale);
  const double start = Eng().GetTime().RealtimeSinceStartup();
  recoil->PlayRecoilOnce(Record(), c.fraction);
  EXPECT_TRUE(hits.empty());
  RunFor(0.3);
  ASSERT_EQ(hits.size(), 1u);
  // The delayed call takes its first step in the next frame: within a frame of the expected time.
  EXPECT_NEAR(hits[0] - start, c.expectedSeconds, 1.0 / 60.0 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Fractions, GunRecoilDelayTest,
                         ::testing::Values(DelayCase{0.5f, 1.0, 0.0625}, DelayCase{0.5f, 0.25, 0.0625},
                                           DelayCase{3.0f, 1.0, 0.125}));

TEST_F(GunRecoilTest, ALaterShotCancelsThePendingVisualHitOfTheEarlierOne) {
  int first = 0;
  int second = 0;
  recoil->PlayRecoilOnce([&] { ++first; }, 0.5f);
  RunFor(0.03);
  recoil->PlayRecoilOnce([&] { ++second; }, 0.5f);
  RunFor(0.3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(GunRecoilTest, ReturnToIdleDropsAPendingVisualHitAndSettlesOnTheRestPose) {
  int hitsSeen = 0;
  recoil->PlayRecoilOnce([&] { ++hitsSeen; }, 0.5f);
  recoil->ReturnToIdle();
  RunFor(0.6);
  EXPECT_EQ(hitsSeen, 0);
  EXPECT_NEAR(object.GetTransform().localPosition.x, 0.2f, 1e-4);
  EXPECT_NEAR(object.GetTransform().localPosition.y, -0.5f, 1e-4);
}

TEST_F(GunRecoilTest, OneShotMovesAwayFromRestAndIsBackAfterPunchAndBothReturns) {
  recoil->recoilPosition = {-0.1f, 0.05f, 0.0f};
  recoil->recoilRotation = {0.0f, 0.0f, 12.0f};
  recoil->PlayRecoilOnce(nullptr, 0.0f);
  RunFrames(1);
  // The first step of the punch kicks the gun back and lifts its muzzle.
  EXPECT_LT(object.GetTransform().localPosition.x, 0.2f - 0.05f);
  EXPECT_GT(object.GetTransform().localEulerAngles.z, 5.0f);
  RunFor(0.6);  // 0.125 punch + 0.2 position + 0.2 rotation
  const engine::Transform& transform = object.GetTransform();
  EXPECT_NEAR(transform.localPosition.x, 0.2f, 1e-4);
  EXPECT_NEAR(transform.localPosition.y, -0.5f, 1e-4);
  EXPECT_NEAR(transform.localEulerAngles.z, 0.0f, 1e-3);
}

TEST_F(GunRecoilTest, AFailingVisualHitDoesNotStopTheRecoil) {
  recoil->PlayRecoilOnce([] { throw std::runtime_error("no torch"); }, 0.0f);
  RunFor(0.6);
  EXPECT_NEAR(object.GetTransform().localPosition.x, 0.2f, 1e-4);
  EXPECT_TRUE(log.ContainsSubstring("no torch"));
}

}  // namespace

// Tweens made from recycled memory: a handle to an ended tween never reaches the tween that took its
// place, killing tweens in the middle of a frame frees nothing still in use (run under ASan), and a
// recycled tween behaves exactly as a fresh one.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"
#include "support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::KillMode;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec3;

class TweenReuseTest : public testsupport::EngineTest {
 protected:
  TweenHandle Animate(float& value, float end, double seconds) {
    return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, seconds).SetEase(Ease::Linear);
  }
};

TEST_F(TweenReuseTest, EndedTweensGiveTheirMemoryToTheNextOnes) {
  float value = 0;
  Animate(value, 1, 0.1);
  RunFor(0.2);  // ended and let go: nothing refers to it any more
  const std::size_t spare = engine::detail::TweenPool::FreeBlocks();
  ASSERT_GT(spare, 0u);
  Animate(value, 2, 0.1);
  EXPECT_LT(engine::detail::TweenPool::FreeBlocks(), spare);
  RunFor(0.2);
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(engine::detail::TweenPool::FreeBlocks(), spare);
}

// What a stale handle may do, tried on the tween that runs after its own has ended.
enum class StaleUse { Kill, KillComplete, SetEase, OnComplete, SetDelay };

class StaleHandleTest : public TweenReuseTest, public ::testing::WithParamInterface<StaleUse> {};

TEST_P(StaleHandleTest, DoesNotControlTheTweenThatCameAfterIt) {
  float first = 0;
  TweenHandle stale = Animate(first, 1, 0.1);
  stale.Kill(KillMode::Stop);  // one ended by a kill ...
  TweenHandle finished = Animate(first, 1, 0.05);
  RunFor(0.2);  // ... and one by reaching its end
  ASSERT_FALSE(stale.IsActive());
  ASSERT_TRUE(finished.IsComplete());

  float second = 0;
  bool completed = false;
  TweenHandle fresh = Animate(second, 10, 0.5).OnComplete([&] { completed = true; });
  bool staleCallback = false;
  for (TweenHandle* old : {&stale, &finished}) {
    switch (GetParam()) {
      case StaleUse::Kill:
        old->Kill(KillMode::Stop);
        break;
      case StaleUse::KillComplete:
        old->Kill(KillMode::Complete);
        break;
      case StaleUse::SetEase:
        old->SetEase(Ease::InCubic);
        break;
      case StaleUse::OnComplete:
        old->OnComplete([&] { staleCallback = true; });
        break;
      case StaleUse::SetDelay:
        old->SetDelay(5);
        break;
    }
  }
  EXPECT_FALSE(stale == fresh);
  EXPECT_FALSE(finished == fresh);
  RunFrames(15);  // 0.25 s of 0.5, linear
  EXPECT_NEAR(second, 5.0f, 1e-4);
  EXPECT_TRUE(fresh.IsActive());
  RunFrames(15);
  EXPECT_EQ(second, 10.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(staleCallback);
  EXPECT_FALSE(stale.IsComplete());
  EXPECT_TRUE(finished.IsComplete());
}

INSTANTIATE_TEST_SUITE_P(Uses, StaleHandleTest,
                         ::testing::Values(StaleUse::Kill, StaleUse::KillComplete, StaleUse::SetEase,
                                           StaleUse::OnComplete, StaleUse::SetDelay));

TEST_F(TweenReuseTest, AHandleOutlivingManyRecycledTweensStillAnswersForItsOwn) {
  float value = 0;
  TweenHandle old = Animate(value, 1, 0.1);
  RunFor(0.2);
  for (int i = 0; i < 20; ++i) {
    float other = 0;
    Animate(other, 1, 0.02);
    RunFor(0.05);
  }
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(old.IsComplete());
  EXPECT_NEAR(old.Duration(), 0.1, 1e-12);
}

TEST_F(TweenReuseTest, KillingTweensFromInsideCallbacksWhileTheyRun) {
  float a = 0;
  float b = 0;
  float c = 0;
  TweenHandle second;
  TweenHandle third = Animate(c, 1, 1.0);
  int updates = 0;
  // The first kills itself, the second (stepped later in the same frame) and the third, then starts a
  // replacement, all from its update callback; the handles are dropped at once.
  TweenHandle first = Animate(a, 1, 1.0);
  first.OnUpdate([&] {
    if (++updates != 3) return;
    first.Kill(KillMode::Stop);
    second.Kill(KillMode::Complete);
    third.Kill(KillMode::Stop);
    Animate(b, -1, 0.1);
    first = {};
    second = {};
    third = {};
  });
  second = Animate(b, 1, 1.0);
  RunFrames(3);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(b, 1.0f);  // completed by the kill
  const float stoppedAt = c;
  RunFor(0.5);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(c, stoppedAt);
  EXPECT_EQ(b, -1.0f);  // the replacement ran to its end
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenReuseTest, KillingASequenceFromItsOwnStepAndDestroyingTheTarget) {
  auto& object = engine::SceneObject::Create("Gun");
  std::weak_ptr<engine::SceneObject> weak = object.Weak();
  int calls = 0;
  auto sequence = Tween::Sequence();
  sequence.Append(Tween::Move(object, {1, 0, 0}, 0.2))
      .AppendCallback([&] {
        ++calls;
        Tween::Kill(&object, KillMode::Stop);  // the sequence itself, from inside its own step
        Tween::PunchPosition(object, {0, 1, 0}, 0.3);
      })
      .Append(Tween::Rotate(object, {0, 0, 90}, 0.2))
      .SetTarget(object);
  RunFor(0.3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(object.GetTransform().localEulerAngles, (Vec3{0, 0, 0}));
  object.Destroy();
  RunFrames(2);  // the punch's object is gone: it ends quietly
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenReuseTest, ARecycledSequencePlaysLikeAFreshOne) {
  std::vector<std::vector<float>> runs;
  for (int run = 0; run < 3; ++run) {
    float value = 0;
    std::vector<float> seen;
    Tween::Sequence()
        .Append(Animate(value, 4, 0.1))
        .AppendCallback([&] { seen.push_back(-1); })
        .AppendInterval(0.05)
        .Append(Animate(value, 1, 0.1))
        .OnUpdate([&] { seen.push_back(value); });
    RunFor(0.4);
    runs.push_back(seen);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], runs[2]);
  EXPECT_FALSE(runs[0].empty());
}

engine::Task<void> Await(TweenHandle tween, bool& woke) {
  co_await tween.WaitForCompletion();
  woke = true;
}

TEST_F(TweenReuseTest, WaitsStartedBeforeAndAfterAKillBothEnd) {
  float value = 0;
  TweenHandle tween = Animate(value, 1, 1.0);
  RunFrames(2);
  bool early = false;
  auto before = Await(tween, early);
  tween.Kill(KillMode::Stop);
  bool late = false;
  auto after = Await(tween, late);
  EXPECT_TRUE(late);    // the tween has ended: nothing to wait for
  EXPECT_FALSE(early);  // its waiters wake at the next frame step
  RunFrames(1);
  EXPECT_TRUE(early);
  EXPECT_TRUE(before.IsCompleted());
  EXPECT_TRUE(after.IsCompleted());
}

}  // namespace

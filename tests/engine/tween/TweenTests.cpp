/*
 * Covers single tweens from creation to end: start values, delays, loops, punches, kills,
 * callbacks, targets and waits. A test creates a tween, steps the fixture's engine a known number
 * of frames, and compares the value, the handle's state and the number of callbacks with figures
 * worked out from the frame length. Three outcomes are kept apart throughout: a tween still
 * active, one that completed, and one that ended without completing. Kills without completion,
 * destroyed targets and failing setters lead to the last. The closing tests tie tweens to tasks
 * and to the lifetime of the engine that runs them.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Tasks.h"
#include "support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::KillMode;
using engine::LoopType;
using engine::Tween;
using engine::TweenHandle;
using engine::TweenUpdate;
using engine::Vec3;

// One frame in seconds; lengths written as multiples of it end on a known frame.
constexpr double FRAME = 1.0 / 60.0;

// Gives the tests one float to animate. The ease defaults to linear here, so that value divided by
// end is the share of time passed when the start is 0.
class TweenTest : public testsupport::EngineTest {
 protected:
  // A plain value animated through a getter and a setter.
  TweenHandle Animate(float end, double seconds, Ease ease = Ease::Linear) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, seconds).SetEase(ease);
  }

  float value = 0;
};

// After 29 of 30 frames the tween must still run, and the 30th must land on the end value itself.
// Rounding in the summed frame times must not push the end into frame 31.
TEST_F(TweenTest, LinearTweenIsAtTheExpectedValueAtExactFrameTimes) {
  auto tween = Animate(10, 0.5);
  RunFrames(15);  // 0.25 s
  EXPECT_NEAR(value, 5.0f, 1e-4);
  RunFrames(14);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_LT(value, 10.0f);
  RunFrames(1);  // 30 frames = 0.5 s: exactly the end, not one frame later
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  // Built without the Animate helper, which would set an ease. OutQuad gives 0.75 at half time
  // where linear would give 0.5.
  Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5);
  RunFrames(15);
  EXPECT_NEAR(value, 0.75f, 1e-4);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
  value = 2;
  Animate(4, 0.5).SetDelay(0.25);
  RunFrames(10);
  EXPECT_EQ(value, 2.0f);  // untouched during the delay
  value = 0;               // changed before the tween starts: the tween starts from here
  // Five frames finish the 15-frame delay and fifteen more cover half of the 0.5 s. Had the start
  // been read at creation, the value would be 3, half way from 2 to 4.
  RunFrames(5 + 15);
  EXPECT_NEAR(value, 2.0f, 1e-4);  // half way from 0 to 4
}

TEST_F(TweenTest, TweenMadeDuringAFrameTakesItsFirstStepInTheNextFrame) {
  TweenHandle tween;
  bool made = false;
  Eng().AddPhaseHandler(engine::FramePhase::Components, [&] {
    // The handler is called in every frame, so the flag keeps it from making a second tween.
    if (made) return;
    made = true;
    tween = Animate(1, 10 * FRAME);
  });
  RunFrames(1);
  EXPECT_EQ(value, 0.0f);
  RunFrames(5);
  // Five steps of ten. A step taken already in the frame of creation would show as 0.6.
  EXPECT_NEAR(value, 0.5f, 1e-4);
  RunFrames(5);
  EXPECT_TRUE(tween.IsComplete());
}

// One looped run of a tween from 0 to 1 that takes 1 s per loop.
struct LoopCase {
  int loops;
  LoopType type;
  // The whole part counts finished loops and the fraction is the position inside the current one.
  double atSeconds;
  float expected;
  bool active;
};

class TweenLoopTest : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueFollowsTheLoopsAtExactTimes) {
  const auto& c = GetParam();
  auto tween = Animate(1, 1.0).SetLoops(c.loops, c.type);
  RunFor(c.atSeconds);
  EXPECT_NEAR(value, c.expected, 1e-4);
  EXPECT_EQ(tween.IsActive(), c.active);
}

// With Yoyo, every second loop runs back: at 1.25 s the value is 1 - 0.25 = 0.75, while at 2.5 s
// the third loop runs forwards again and gives 0.5. At exactly 2.0 s two loops are over, leaving
// Restart at 1 and Yoyo at 0. The endless rows check the same parity after many loops: 10 finished
// gives 0.25, 11 finished gives 0.75.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         testing::Values(LoopCase{2, LoopType::Restart, 1.25, 0.25f, true},
                                         LoopCase{2, LoopType::Yoyo, 1.25, 0.75f, true},
                                         LoopCase{2, LoopType::Restart, 2.0, 1.0f, false},
                                         LoopCase{2, LoopType::Yoyo, 2.0, 0.0f, false},
                                         LoopCase{3, LoopType::Yoyo, 2.5, 0.5f, true},
                                         LoopCase{engine::INFINITE_LOOPS, LoopType::Yoyo, 10.25, 0.25f, true},
                                         LoopCase{engine::INFINITE_LOOPS, LoopType::Yoyo, 11.25, 0.75f, true},
                                         LoopCase{engine::INFINITE_LOOPS, LoopType::Restart, 11.25, 0.25f, true}));

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
  Animate(1, 1.0, Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  RunFor(1.5);
  // Easing the return trip afresh would give 1 - 0.25 = 0.75 instead.
  EXPECT_NEAR(value, 0.25f, 1e-4);  // InQuad(0.5), mirrored in time
}

TEST_F(TweenTest, EndlessLoopOfAZeroLengthTweenIsRefused) {
  auto tween = Animate(1, 0.0);
  // The length is already known here, so the call itself throws; a sequence can still grow and
  // reports the same problem later, in the log.
  EXPECT_THROW(tween.SetLoops(engine::INFINITE_LOOPS), engine::ArgumentError);
  RunFrames(1);
  EXPECT_EQ(value, 1.0f);  // the refused setting changed nothing: it plays once
  EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenTest, LoopCountsOtherThanPositiveOrInfiniteAreRefused) {
  auto tween = Animate(1, 1.0);
  EXPECT_THROW(tween.SetLoops(0), engine::ArgumentError);
  EXPECT_THROW(tween.SetLoops(-2), engine::ArgumentError);
}

// All four loops fit into one step because they take no time, and completion is still reported
// once for the whole tween, not once per loop.
TEST_F(TweenTest, ZeroLengthTweenWithFiniteLoopsEndsInOneStep) {
  int completions = 0;
  auto tween = Animate(3, 0.0).SetLoops(4, LoopType::Yoyo).OnComplete([&] { ++completions; });
  RunFrames(1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 0.0f);  // an even number of yoyo loops ends where it began
}

TEST_F(TweenTest, BadLengthsAndMissingAccessorsAreRefused) {
  EXPECT_THROW(Animate(1, -1.0), engine::ArgumentError);
  EXPECT_THROW(Animate(1, std::numeric_limits<double>::infinity()), engine::ArgumentError);
  EXPECT_THROW(Tween::To(
                   std::function<float()>{}, [](float) {}, 1.0f, 1.0),
               engine::ArgumentError);
  EXPECT_THROW(Tween::To([] { return 0.0f; }, std::function<void(float)>{}, 1.0f, 1.0), engine::ArgumentError);
  EXPECT_THROW(Animate(1, 1.0).SetDelay(-0.5), engine::ArgumentError);
  // The last tween existed before SetDelay refused its argument, and a refused setting leaves the
  // tween in place. The earlier calls threw before making one.
  EXPECT_EQ(Tween::ActiveCount(), 1u);  // only the last one was made
}

TEST_F(TweenTest, DelayedCallRunsOnceOnTheFirstFrameAtOrAfterItsTime) {
  int calls = 0;
  Tween::DelayedCall(0.1, [&] { ++calls; });
  // 0.1 s is six frames; five make 0.0833 s.
  RunFrames(5);
  EXPECT_EQ(calls, 0);
  RunFrames(1);
  EXPECT_EQ(calls, 1);
  RunFrames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KilledDelayedCallNeverRuns) {
  int calls = 0;
  auto call = Tween::DelayedCall(0.1, [&] { ++calls; });
  RunFrames(3);
  call.Kill();
  RunFrames(60);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeScaleIsZero) {
  float scaled = 0;
  int unscaledCalls = 0;
  // With the scale at zero, scaled time stands still, so the first tween below must stay at its
  // start while the unscaled ones go on.
  Eng().GetTime().SetTimeScale(0);
  Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5);
  auto unscaled = Animate(1, 0.5).SetUpdate(TweenUpdate::Unscaled);
  // 0.0625 s is 3.75 frames, so the call is due in the fourth.
  Tween::DelayedCall(0.0625, [&] { ++unscaledCalls; }).SetUpdate(TweenUpdate::Unscaled);
  RunFrames(4);  // 0.0667 s of real time
  EXPECT_EQ(unscaledCalls, 1);
  RunFor(0.5);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(unscaled.IsComplete());
}

// Kill without an argument leaves the value where it was and skips OnComplete; afterwards the
// handle is neither active nor complete.
TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
  int completions = 0;
  auto tween = Animate(10, 1.0).OnComplete([&] { ++completions; });
  RunFor(0.5);
  tween.Kill();
  const float stoppedAt = value;
  RunFor(1.0);
  EXPECT_EQ(value, stoppedAt);
  EXPECT_NEAR(stoppedAt, 5.0f, 1e-4);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsComplete());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
  int completions = 0;
  auto tween = Animate(10, 1.0).OnComplete([&] { ++completions; });
  RunFor(0.25);
  tween.Kill(KillMode::Complete);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tween.IsComplete());
  // A second kill of an ended tween must not report completion again.
  tween.Kill(KillMode::Complete);
  RunFor(1.0);
  EXPECT_EQ(completions, 1);
}

// An endless tween has no last loop to jump to, so the current one decides. At 1.25 s the second
// loop is heading back, and its end is 0.
TEST_F(TweenTest, CompletingAnEndlessTweenStopsAtTheEndOfItsCurrentLoop) {
  auto tween = Animate(1, 1.0).SetLoops(engine::INFINITE_LOOPS, LoopType::Yoyo);
  RunFor(1.25);  // on the way back
  tween.Kill(KillMode::Complete);
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(tween.IsComplete());
}

// Completing during the delay still starts the tween first, so OnStart runs once and the end value
// is written, all inside Kill with no frame run.
TEST_F(TweenTest, KillingATweenThatHasNotStartedCompletesItFromItsCurrentValue) {
  value = 3;
  int starts = 0;
  auto tween = Animate(7, 1.0).SetDelay(0.5).OnStart([&] { ++starts; });
  tween.Kill(KillMode::Complete);
  EXPECT_EQ(value, 7.0f);
  EXPECT_EQ(starts, 1);
}

class TweenTargetTest : public TweenTest {
 protected:
  engine::SceneObject& MakeObject(const std::string& name) { return engine::SceneObject::Create(name); }
};

TEST_F(TweenTargetTest, KillByTargetEndsOnlyThatTargetsTweens) {
  auto& a = MakeObject("a");
  auto& b = MakeObject("b");
  auto moveA = Tween::Move(a, {10, 0, 0}, 1.0);
  auto scaleA = Tween::Scale(a, 2.0f, 1.0);
  auto moveB = Tween::Move(b, {10, 0, 0}, 1.0);
  RunFor(0.5);
  EXPECT_TRUE(Tween::IsTweening(&a));
  // Kill by target returns how many tweens it ended; once they are gone, a repeat returns 0.
  EXPECT_EQ(Tween::Kill(&a), 2);
  const Vec3 stoppedAt = a.GetTransform().localPosition;
  RunFor(1.0);
  EXPECT_EQ(a.GetTransform().localPosition, stoppedAt);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_FALSE(Tween::IsTweening(&a));
  EXPECT_EQ(b.GetTransform().localPosition, (Vec3{10, 0, 0}));
  EXPECT_EQ(Tween::Kill(&a), 0);
}

TEST_F(TweenTargetTest, KillByTargetWithCompleteSetsEndValues) {
  auto& a = MakeObject("a");
  Tween::Move(a, {1, 2, 3}, 1.0);
  Tween::Rotate(a, {0, 0, 90}, 1.0);
  RunFrames(2);
  // Both end values are in place as soon as Kill returns, without another frame.
  EXPECT_EQ(Tween::Kill(&a, KillMode::Complete), 2);
  EXPECT_EQ(a.GetTransform().localPosition, (Vec3{1, 2, 3}));
  EXPECT_EQ(a.GetTransform().localEulerAngles, (Vec3{0, 0, 90}));
}

// The target is set through the derived type, looked up through the base and killed through the
// derived type again. All three must lead to the same key, or tweens would be missed depending on
// the static type of the pointer.
TEST_F(TweenTargetTest, ComponentTargetIsTheSameKeyThroughAnyBaseType) {
  struct Fader : engine::Component {
    float alpha = 1;
  };
  auto& object = MakeObject("fader");
  auto& fader = object.AddComponent<Fader>();
  Tween::To([&] { return fader.alpha; }, [&](float v) { fader.alpha = v; }, 0.0f, 1.0).SetTarget(fader);
  const engine::Component* asBase = &fader;
  EXPECT_TRUE(Tween::IsTweening(asBase));
  EXPECT_EQ(Tween::Kill(&fader), 1);
}

TEST_F(TweenTargetTest, TweenEndsQuietlyWhenItsObjectIsDestroyedMidTween) {
  auto& object = MakeObject("gun");
  int completions = 0;
  auto tween = Tween::Move(object, {5, 0, 0}, 1.0).OnComplete([&] { ++completions; });
  RunFor(0.25);
  object.Destroy();
  RunFor(1.0);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsComplete());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// The target is given as a shared_ptr but must not be kept alive by the tween. Once the last owner
// lets go, a further getter or setter call would touch freed memory.
TEST_F(TweenTargetTest, SetterIsNeverCalledOnceTheTargetIsFreed) {
  auto box = std::make_shared<float>(0.0f);
  int writes = 0;
  std::weak_ptr<float> weak = box;
  // The lambdas hold a raw pointer on purpose: capturing the shared_ptr would keep the float alive
  // and defeat the test.
  float* raw = box.get();
  Tween::To([raw] { return *raw; }, [raw, &writes](float v) { *raw = v, ++writes; }, 1.0f, 1.0).SetTarget(box);
  RunFrames(3);
  EXPECT_EQ(writes, 3);
  box.reset();
  // Shows that the tween held no ownership; without this, the check on the write count would prove
  // nothing.
  ASSERT_TRUE(weak.expired());
  RunFrames(10);
  EXPECT_EQ(writes, 3);
}

// The swing stays within limits set by the arguments: the start is 2, the punch 1 and the
// elasticity 0.5, so values lie between 2 - 0.5 and 2 + 1. The setter records the extremes because
// the swings happen between the points the test looks at.
TEST_F(TweenTest, PunchSwingsOutAndEndsExactlyOnItsStartValue) {
  value = 2;
  float highest = value;
  float lowest = value;
  auto punch = Tween::Punch([this] { return value; },
                            [&](float v) {
                              value = v;
                              highest = std::max(highest, v);
                              lowest = std::min(lowest, v);
                            },
                            1.0f, 1.0, 2, 0.5f);
  RunFrames(4);  // on the first swing, towards start + punch
  EXPECT_GT(value, 2.0f);
  RunFor(1.0);
  // Compared exactly: a punch has to leave no remainder, or repeated punches would make the value
  // drift.
  EXPECT_EQ(value, 2.0f);
  EXPECT_TRUE(punch.IsComplete());
  EXPECT_GT(highest, 2.8f);  // the first swing nearly reaches start + punch
  EXPECT_LE(highest, 3.0f);
  EXPECT_LT(lowest, 2.0f);  // the backswing passes the start...
  EXPECT_GT(lowest, 1.5f);  // ...by at most elasticity × punch
}

TEST_F(TweenTest, PunchWithoutElasticityNeverPassesItsStart) {
  // Zero is also the start value, so any dip below the start would show up here.
  float lowest = 0;
  Tween::Punch([this] { return value; },
               [&](float v) {
                 value = v;
                 lowest = std::min(lowest, v);
               },
               1.0f, 0.5, 10, 0.0f);
  RunFor(0.5);
  EXPECT_EQ(lowest, 0.0f);
  EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTargetTest, PositionAndRotationPunchesOfAnObjectSettleBackExactly) {
  auto& gun = MakeObject("gun");
  // These decimals have no exact binary form, so adding and subtracting offsets could leave a
  // rounding error behind; the start values themselves must come back.
  gun.GetTransform().localPosition = {0.3f, -1.1f, 0.7f};
  gun.GetTransform().localEulerAngles = {1, 2, 3};
  Tween::PunchPosition(gun, {0, 0, -0.15f}, 0.125, 10, 0.5f);
  Tween::PunchRotation(gun, {5, 2, 1}, 0.125, 10, 0.5f);
  RunFrames(2);
  EXPECT_NE(gun.GetTransform().localPosition, (Vec3{0.3f, -1.1f, 0.7f}));
  RunFrames(6);  // 8 frames ≥ 0.125 s
  EXPECT_EQ(gun.GetTransform().localPosition, (Vec3{0.3f, -1.1f, 0.7f}));
  EXPECT_EQ(gun.GetTransform().localEulerAngles, (Vec3{1, 2, 3}));
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTargetTest, ScaleOfAnObjectAtExactTimesWithSineInOut) {
  auto& bomb = MakeObject("bomb");
  bomb.GetTransform().localScale = {1, 1, 1};
  Tween::Scale(bomb, 1.05f, 0.3).SetEase(Ease::InOutSine);
  RunFrames(9);  // 0.15 s: half way, where InOutSine is 0.5
  // Half of the way from 1 to 1.05 is 1.025; the single factor is applied to all three axes.
  EXPECT_NEAR(bomb.GetTransform().localScale.x, 1.025f, 1e-5);
  RunFrames(9);
  EXPECT_EQ(bomb.GetTransform().localScale, (Vec3{1.05f, 1.05f, 1.05f}));
}

// The last frame reports both an update and the completion, hence three updates for three frames.
// The update callback throws each time, giving three log entries, and the value still arrives at
// its end.
TEST_F(TweenTest, CallbacksRunInOrderAndAThrowingOneIsLoggedWithoutStoppingTheTween) {
  std::vector<std::string> journal;
  Animate(1, 3 * FRAME)
      .OnStart([&] { journal.push_back("start"); })
      .OnUpdate([&] {
        journal.push_back("update");
        throw std::runtime_error("boom");
      })
      .OnComplete([&] { journal.push_back("complete"); });
  RunFrames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "update", "update", "complete"}));
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(log.Count("Tween update callback failed: boom"), 3u);
}

// The setter fails on its first write. That tween ends there, so the count stays at 1, while the
// other tween goes on to its end.
TEST_F(TweenTest, ThrowingSetterStopsOnlyThatTween) {
  int writes = 0;
  auto bad = Tween::To([] { return 0.0f; }, [&](float) { ++writes, throw std::runtime_error("broken"); }, 1.0f, 1.0);
  auto good = Animate(1, 0.5);
  RunFor(0.5);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(good.IsComplete());
  EXPECT_TRUE(log.Contains("Tween step failed: broken"));
}

// The handle and the token are copied into the coroutine, but endedAt is a reference, so the
// caller's vector must outlive the task.
engine::Task<void> AwaitTween(TweenHandle tween, std::vector<double>& endedAt, engine::CancellationToken token = {}) {
  co_await tween.WaitForCompletion(token);
  endedAt.push_back(engine::Engine::Current().GetTime().TimeSinceStart());
}

TEST_F(TweenTest, AwaitingATweenResumesInTheFrameItEnds) {
  std::vector<double> endedAt;
  auto task = AwaitTween(Animate(1, 0.3), endedAt);
  // 0.3 s is 18 frames, so the wait must still be open after 17 and over within the 18th, not one
  // frame later.
  RunFrames(17);
  EXPECT_FALSE(task.IsCompleted());
  RunFrames(1);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_NEAR(endedAt.at(0), 0.3, 1e-9);
}

TEST_F(TweenTest, AwaitingAKilledTweenEndsTheWaitWithoutFailure) {
  std::vector<double> endedAt;
  auto tween = Animate(1, 1.0);
  auto task = AwaitTween(tween, endedAt);
  RunFrames(3);
  tween.Kill();
  EXPECT_FALSE(task.IsCompleted());  // waiters wake at the next frame step, not inside Kill
  RunFrames(1);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
}

// The token passed to the wait governs the tween too: cancelling does not just abandon the wait
// but halts the animation, here after 1 s of 10, at 0.1.
TEST_F(TweenTest, CancellingTheWaitStopsTheTweenWhereItIs) {
  engine::CancellationTokenSource source;
  std::vector<double> endedAt;
  auto tween = Animate(1, 10.0);
  auto task = AwaitTween(tween, endedAt, source.Token());
  RunFor(1.0);
  source.Cancel();
  const float stoppedAt = value;
  RunFrames(1);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(tween.IsActive());
  RunFor(1.0);
  EXPECT_EQ(value, stoppedAt);
  EXPECT_NEAR(stoppedAt, 0.1f, 1e-4);
}

TEST_F(TweenTest, WaitingOnAnEndedTweenCompletesAtOnce) {
  std::vector<double> endedAt;
  auto tween = Animate(1, 0.1);
  RunFor(1.0);
  auto task = AwaitTween(tween, endedAt);
  // No frame is run after the await starts, so an ended tween must not suspend the waiter.
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TweenTest, TweensGoAwayWithTheirEngine) {
  auto guard = std::make_shared<int>(0);
  std::weak_ptr<int> watch = guard;
  {
    // While this second engine exists, the static Tween calls act on it and not on the fixture's
    // engine.
    engine::Engine other;
    other.Scenes().RegisterScene("Other", [] {});
    other.Scenes().LoadScene("Other");
    // The delay is far longer than the run, so the callback is still pending when its engine goes.
    // After guard.reset() the copy inside the callback is the only owner, which makes watch show
    // whether the callback itself has been destroyed.
    Tween::DelayedCall(100.0, [guard] {});
    guard.reset();
    other.RunFrames(2);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(Tween::ActiveCount(), 1u);
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Tween::ActiveCount(), 0u);  // the fixture's engine has a runner of its own
}

}  // namespace

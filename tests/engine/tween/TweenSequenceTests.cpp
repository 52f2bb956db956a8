/*
 * Exercises tween sequences by building a timeline from steps, intervals and callbacks, advancing
 * the fixture's engine by frames or seconds, and reading back the animated values. Most tests
 * drive the two floats of the fixture with linear tweens, so an expected value is simply the share
 * of a step's time that has passed. The later tests cover how a sequence ends, whether by
 * completion, a kill or a lost target, and which items it refuses before and after it has begun to
 * play.
 */
#include "engine/tween/TweenSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::KillMode;
using engine::LoopType;
using engine::Tween;
using engine::TweenHandle;
using engine::TweenSequence;
using engine::Vec3;

// Length of one frame in seconds, the step the frame counts below are worked out with: 15 frames
// are 0.25 s.
constexpr double FRAME = 1.0 / 60.0;

class TweenSequenceTest : public testsupport::EngineTest {
 protected:
  // Linear is set explicitly because the default ease is a curve, which would break the
  // proportional values expected below.
  TweenHandle AnimateA(float end, double seconds) {
    return Tween::To([this] { return a; }, [this](float v) { a = v; }, end, seconds).SetEase(Ease::Linear);
  }
  TweenHandle AnimateB(float end, double seconds) {
    return Tween::To([this] { return b; }, [this](float v) { b = v; }, end, seconds).SetEase(Ease::Linear);
  }

  float a = 0;
  float b = 0;
  std::vector<std::string> journal;
};

TEST_F(TweenSequenceTest, AppendedStepsPlayOneAfterTheOther) {
  auto sequence = Tween::Sequence().Append(AnimateA(1, 0.5)).Append(AnimateB(1, 0.5));
  RunFor(0.25);
  EXPECT_NEAR(a, 0.5f, 1e-4);
  EXPECT_EQ(b, 0.0f);
  RunFor(0.5);
  // At 0.75 s the first step has ended and the second is 0.25 s into its 0.5 s.
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-4);
  RunFor(0.25);
  EXPECT_EQ(b, 1.0f);
  EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(TweenSequenceTest, NextStepStartsWithTheExactLeftoverOfTheFrame) {
  // 0.11 s is 6.6 frames: the 7th frame carries 0.00667 s into the second step.
  Tween::Sequence().Append(AnimateA(1, 0.11)).Append(AnimateB(1, 1.0));
  RunFrames(7);
  EXPECT_EQ(a, 1.0f);
  // The tolerance is far below a frame, so a second step that began on a frame boundary, at 0 or
  // at a full 0.0167, would fail.
  EXPECT_NEAR(b, 7 * FRAME - 0.11, 1e-6);
}

TEST_F(TweenSequenceTest, EachStepTakesItsStartValueWhenItBegins) {
  // Both steps move the same value; the second starts from where the first ended.
  Tween::Sequence().Append(AnimateA(1, 0.5)).Append(AnimateA(5, 0.5));
  RunFor(0.75);
  // Half way from 1 to 5 is 3. A start value read while the sequence was being built would be 0
  // and give 2.5.
  EXPECT_NEAR(a, 3.0f, 1e-4);
}

// Join starts its step together with the one appended before it, so a and b both fill 0 to 0.5 s.
// Insert takes a time on the sequence's own timeline: c runs from 0.25 to 0.75 s and is half way
// at 0.5 s.
TEST_F(TweenSequenceTest, JoinAndInsertPlaceStepsOnTheTimeline) {
  float c = 0;
  Tween::Sequence()
      .Append(AnimateA(1, 0.5))
      .Join(AnimateB(1, 0.5))
      .Insert(0.25, Tween::To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 0.5).SetEase(Ease::Linear));
  RunFor(0.5);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_NEAR(c, 0.5f, 1e-4);
}

// The callback inserted last belongs between the two appended ones, so calls must follow timeline
// order and not the order of building.
TEST_F(TweenSequenceTest, IntervalsAndCallbacksRunAtTheirTimes) {
  std::vector<double> calledAt;
  auto record = [&] { calledAt.push_back(Now()); };
  Tween::Sequence()
      .AppendCallback(record)
      .AppendInterval(0.25)
      .AppendCallback(record)
      .Append(AnimateA(1, 0.25))
      .InsertCallback(0.1, record);
  RunFor(1.0);
  ASSERT_EQ(calledAt.size(), 3u);
  EXPECT_NEAR(calledAt[0], FRAME, 1e-9);  // the sequence's first step
  // The window is 0.09 to 0.1233 s, which admits frame 6 (0.1 s) or frame 7 (0.1167 s), since 0.1
  // s falls right on a frame boundary.
  EXPECT_NEAR(calledAt[1], 0.1 + FRAME * 0.4, FRAME);
  EXPECT_NEAR(calledAt[2], 0.25, 1e-9);
  EXPECT_EQ(a, 1.0f);
}

TEST_F(TweenSequenceTest, RecoilShapedSequenceSettlesAfterItsWholeLength) {
  // Wait, then settle position, then rotation: 0.125 + 0.2 + 0.2 s.
  auto& gun = engine::SceneObject::Create("gun");
  gun.GetTransform().localPosition = {0, 0, -0.15f};
  gun.GetTransform().localEulerAngles = {5, 2, 1};
  auto sequence = Tween::Sequence()
                      .AppendInterval(0.125)
                      .Append(Tween::Move(gun, {}, 0.2).SetEase(Ease::OutBack))
                      .Append(Tween::Rotate(gun, {}, 0.2).SetEase(Ease::OutBack))
                      .SetTarget(gun);
  RunFrames(7);  // 0.1167 s: still waiting
  EXPECT_EQ(gun.GetTransform().localPosition, (Vec3{0, 0, -0.15f}));
  RunFrames(13);  // 0.3333 s: position settled, rotation under way
  EXPECT_EQ(gun.GetTransform().localPosition, (Vec3{}));
  // The rotation began at 0.325 s, so it is only 0.0083 s under way here.
  EXPECT_NE(gun.GetTransform().localEulerAngles, (Vec3{5, 2, 1}));
  RunFrames(11);  // 0.5167 s
  EXPECT_TRUE(sequence.IsActive());
  RunFrames(1);  // 0.5333 s, past 0.525 s
  EXPECT_EQ(gun.GetTransform().localEulerAngles, (Vec3{}));
  EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(TweenSequenceTest, RestartingLoopsRewindTheStepsAndRepeatTheCallbacks) {
  int calls = 0;
  auto sequence =
      Tween::Sequence().Append(AnimateA(1, 0.5)).AppendCallback([&] { ++calls; }).SetLoops(3, LoopType::Restart);
  // 1.25 s is two whole loops of 0.5 s plus half of the third. The callback sits at the end of
  // each loop, so it has run at 0.5 and 1.0 s.
  RunFor(1.25);
  EXPECT_NEAR(a, 0.5f, 1e-4);  // third loop, half way: started again from 0
  EXPECT_EQ(calls, 2);
  RunFor(0.25);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(sequence.IsComplete());
}

// The way out takes 1 s. On the way back b returns from 1.0 to 1.5 s and a from 1.5 to 2.0 s, the
// steps in reverse order.
TEST_F(TweenSequenceTest, YoyoSequencePlaysItsStepsBackwards) {
  auto sequence = Tween::Sequence().Append(AnimateA(1, 0.5)).Append(AnimateB(1, 0.5)).SetLoops(2, LoopType::Yoyo);
  RunFor(1.25);  // on the way back, b first
  EXPECT_NEAR(b, 0.5f, 1e-4);
  EXPECT_EQ(a, 1.0f);
  RunFor(0.5);
  EXPECT_EQ(b, 0.0f);
  EXPECT_NEAR(a, 0.5f, 1e-4);
  RunFor(0.25);
  EXPECT_EQ(a, 0.0f);
  EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(TweenSequenceTest, EndlessSequenceKeepsLooping) {
  // Endless looping is set while the sequence is still empty, so its length cannot be judged at
  // this call.
  auto sequence = Tween::Sequence().SetLoops(engine::INFINITE_LOOPS, LoopType::Yoyo).Append(AnimateA(1, 0.5));
  RunFor(10.25);
  // Twenty loops take 10 s; the next one runs forwards and is half way after 0.25 s.
  EXPECT_NEAR(a, 0.5f, 1e-4);
  EXPECT_TRUE(sequence.IsActive());
}

// Unlike a single tween, whose SetLoops throws for this, the sequence logs the refusal and falls
// back to one pass.
TEST_F(TweenSequenceTest, EndlessSequenceOfZeroLengthIsRefusedAndPlaysOnce) {
  int calls = 0;
  auto sequence =
      Tween::Sequence().AppendCallback([&] { ++calls; }).SetLoops(engine::INFINITE_LOOPS, LoopType::Restart);
  RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_TRUE(log.Contains("A tween of zero length cannot loop without end; it plays once."));
}

// The kill comes at 0.05 s, before the second step has begun, yet that step must still reach its
// end value and report completion. The two completions are the second step's and the sequence's.
TEST_F(TweenSequenceTest, KillWithCompleteFinishesEveryStep) {
  int completions = 0;
  auto first = AnimateA(1, 0.5);
  auto second = AnimateB(2, 0.5).OnComplete([&] { ++completions; });
  auto sequence = Tween::Sequence().Append(first).Append(second).OnComplete([&] { ++completions; });
  RunFrames(3);
  sequence.Kill(KillMode::Complete);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsComplete());
}

TEST_F(TweenSequenceTest, StepsBelongToTheSequenceAndAreNotPlayedTwice) {
  auto sequence = Tween::Sequence().Append(AnimateA(1, 0.5));
  // Appending moves the step out of the count: two tweens were made, and only the sequence is
  // counted.
  EXPECT_EQ(Tween::ActiveCount(), 1u);
  RunFor(0.25);
  EXPECT_NEAR(a, 0.5f, 1e-4);  // stepped once per frame, not by the runner as well
  sequence.Kill();
  RunFrames(1);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenSequenceTest, StepWhoseTargetIsGoneIsSkippedAndTheRestPlays) {
  auto& doomed = engine::SceneObject::Create("doomed");
  Tween::Sequence().Append(Tween::Move(doomed, {1, 0, 0}, 0.5)).Join(AnimateA(1, 0.5));
  RunFrames(3);
  doomed.Destroy();
  RunFor(0.5);
  EXPECT_EQ(a, 1.0f);
}

TEST_F(TweenSequenceTest, SequenceEndsQuietlyWhenItsTargetIsDestroyed) {
  auto& object = engine::SceneObject::Create("object");
  int completions = 0;
  auto sequence = Tween::Sequence().Append(AnimateA(1, 0.5)).SetTarget(object).OnComplete([&] { ++completions; });
  RunFrames(3);
  object.Destroy();
  RunFor(1.0);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(completions, 0);
  // The sequence stops along with its target, although the step inside it animates something else.
  EXPECT_LT(a, 1.0f);
}

// ArgumentError marks an item or setting that does not fit; InvalidOperationError marks a tween or
// sequence that has already begun. The frame run in the middle separates the two groups, so the
// order of these lines matters.
TEST_F(TweenSequenceTest, ItemsThatCannotBeSequencedAreRefused) {
  auto sequence = Tween::Sequence();
  auto playing = AnimateA(1, 1.0);
  auto endless = AnimateB(1, 1.0).SetLoops(engine::INFINITE_LOOPS);
  auto taken = AnimateB(1, 1.0);
  sequence.Append(taken);
  EXPECT_THROW(Tween::Sequence().Append(taken), engine::ArgumentError);
  EXPECT_THROW(sequence.Append(sequence), engine::ArgumentError);
  EXPECT_THROW(sequence.Append(endless), engine::ArgumentError);
  EXPECT_THROW(sequence.Append(TweenHandle{}), engine::ArgumentError);
  EXPECT_THROW(sequence.AppendInterval(-1), engine::ArgumentError);
  EXPECT_THROW(taken.SetLoops(engine::INFINITE_LOOPS), engine::ArgumentError);
  RunFrames(1);
  EXPECT_THROW(Tween::Sequence().Append(playing), engine::InvalidOperationError);
  // The appended tween is brand new, so the refusal can only come from the sequence having
  // started.
  EXPECT_THROW(sequence.Append(AnimateA(1, 1.0)), engine::InvalidOperationError);
}

TEST_F(TweenSequenceTest, NestedSequencePlaysInsideItsParentAndTakesNoMoreItems) {
  auto outer = Tween::Sequence();
  auto inner = Tween::Sequence();
  inner.Append(AnimateA(1, 0.5));
  outer.Append(inner);
  // Accepting this would make the two sequences contain each other.
  EXPECT_THROW(inner.Append(outer), engine::InvalidOperationError);
  EXPECT_THROW(inner.Append(AnimateB(1, 0.5)), engine::InvalidOperationError);
  RunFor(0.5);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(outer.IsComplete());
}

}  // namespace

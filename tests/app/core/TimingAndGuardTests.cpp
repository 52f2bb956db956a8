/*
 * Tests small helpers of the app on simulated frames: delayed calls, the guard that refuses
 * repeated taps, list removals and button events. The timing and guard tests advance the engine's
 * clock by seconds or frames and check just before and at a limit. ButtonGuardClickHandler is one
 * shared object that keeps lock expiries by group name, so those tests reach it through Instance
 * each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/ListExt.h"
#include "app/core/TimingHelper.h"
#include "app/core/UIButtonExtensions.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using quelmar::ButtonGuardClickHandler;

class TimingHelperTest : public testsupport::EngineTest {};

TEST_F(TimingHelperTest, WaitThenInvokeCallsOnceAfterTheDelay) {
  int calls = 0;
  quelmar::TimingHelper::WaitThenInvoke(1.0, [&] { ++calls; });
  RunFor(0.98);
  EXPECT_EQ(calls, 0);
  RunFor(0.02);
  EXPECT_EQ(calls, 1);
  RunFor(2.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimingHelperTest, NextFrameCallRunsOnTheFollowingFrame) {
  // No frame has this number, so finding it unchanged right after the call shows that the callback
  // did not run at once.
  std::int64_t frame = -1;
  quelmar::TimingHelper::WaitNextFrameThenInvoke([&] { frame = Eng().GetTime().FrameCount(); });
  EXPECT_EQ(frame, -1);
  RunFrames(1);
  EXPECT_EQ(frame, 1);
}

TEST_F(TimingHelperTest, UnstartedRoutineWaitsForRun) {
  int calls = 0;
  // This variant only returns the routine. Three frames pass without a call, and the count starts
  // to move once the routine is handed to Run.
  auto routine = quelmar::TimingHelper::WaitNextFrameThenInvokeF([&] { ++calls; });
  RunFrames(3);
  EXPECT_EQ(calls, 0);
  Eng().Routines().Run(std::move(routine));
  RunFrames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimingHelperTest, EmptyCallbackIsRefused) {
  EXPECT_THROW(quelmar::TimingHelper::WaitThenInvoke(1.0, nullptr), engine::ArgumentError);
}

class ButtonGuardTest : public testsupport::EngineTest {
 protected:
  ButtonGuardClickHandler& Guard() { return ButtonGuardClickHandler::Instance(); }
  bool Tap(const std::string& group) {
    return Guard().TryLockGroup(group, "", ButtonGuardClickHandler::TAP_LOCK_SECONDS);
  }
};

TEST_F(ButtonGuardTest, SecondTapInsideTheLockIsRefusedAndOneAtExpiryProceeds) {
  RunFor(1.0);
  EXPECT_TRUE(Tap("System"));
  RunFor(0.2);
  EXPECT_FALSE(Tap("System"));
  EXPECT_TRUE(Guard().IsGroupLocked("System"));
  // 0.35 s minus the 0.2 s elapsed. The refused tap did not renew the lock, or the full 0.35 s
  // would remain.
  EXPECT_NEAR(Guard().GetRemainingLockTime("System"), 0.15, 1e-6);
  // Exactly at the expiry the lock is over: 0.35 s after the first tap, which is 21 frames.
  RunFrames(9);
  EXPECT_TRUE(Tap("System"));
}

TEST_F(ButtonGuardTest, GroupsLockIndependentlyAndEmptyGroupAlwaysRefuses) {
  EXPECT_TRUE(Tap("System"));
  EXPECT_TRUE(Tap("Popup"));
  EXPECT_FALSE(Tap("Popup"));
  EXPECT_FALSE(Tap(""));
  // The empty group is refused without being locked, so a refusal alone does not prove that a lock
  // exists.
  EXPECT_FALSE(Guard().IsGroupLocked(""));
  Guard().ForceUnlockGroup("Popup");
  EXPECT_TRUE(Tap("Popup"));
}

TEST_F(ButtonGuardTest, DefaultDurationsAndUnknownGroups) {
  EXPECT_DOUBLE_EQ(Guard().GetLockDuration("System"), 0.3);
  EXPECT_DOUBLE_EQ(Guard().GetLockDuration("Popup"), 0.5);
  // A group without a setting of its own gets 0.5 s until SetGroupLockDuration gives it one.
  EXPECT_DOUBLE_EQ(Guard().GetLockDuration("Other"), 0.5);
  Guard().SetGroupLockDuration("Other", 2.0);
  EXPECT_DOUBLE_EQ(Guard().GetLockDuration("Other"), 2.0);
  EXPECT_DOUBLE_EQ(Guard().GetRemainingLockTime("Nobody"), 0.0);
}

TEST_F(ButtonGuardTest, OneInstanceSurvivesSceneLoadsAndASecondCopyRemovesItself) {
  auto& first = Guard();
  EXPECT_EQ(&Guard(), &first);
  EXPECT_EQ(first.Object().Name(), "ButtonGuardClickHandler");
  auto& stray = engine::SceneObject::Create("stray");
  stray.AddComponent<ButtonGuardClickHandler>();
  // The second copy takes its whole object with it, and that is complete after one frame.
  RunFrames(1);
  EXPECT_EQ(Eng().Scenes().FindByName("stray"), nullptr);

  Eng().Scenes().RegisterScene("Other", [] {});
  Eng().Scenes().LoadScene("Other");
  EXPECT_EQ(&Guard(), &first);
}

TEST_F(ButtonGuardTest, DestroyedInstanceIsReplacedByAFreshOne) {
  Tap("System");
  Guard().Object().Destroy();
  RunFrames(1);
  // Guard creates a new handler here, so the lock taken by the tap above is gone with the old one.
  EXPECT_FALSE(Guard().IsGroupLocked("System")) << "a fresh handler has an empty expiry map";
}

TEST(ListExtTest, LastItemAndRemovals) {
  std::vector<std::string> list{"A", "B", "C"};
  // The last item fills the gap: C moves to index 0 and the list shrinks to C, B. Order is not
  // kept. Index 1 is then the last item, so it is simply dropped.
  quelmar::ListExt::RemoveBySwap(list, 0);
  EXPECT_EQ(list, (std::vector<std::string>{"C", "B"}));
  quelmar::ListExt::RemoveBySwap(list, 1);
  EXPECT_EQ(list, (std::vector<std::string>{"C"}));
  EXPECT_EQ(quelmar::ListExt::GetLastItem(list), "C");
  quelmar::ListExt::RemoveLast(list);
  // The list is already empty here; removing again does nothing, and GetLastItem then gives a
  // default value, as it does for a null list.
  quelmar::ListExt::RemoveLast(list);
  EXPECT_EQ(quelmar::ListExt::GetLastItem(list), "");
  std::vector<int>* absent = nullptr;
  EXPECT_EQ(quelmar::ListExt::GetLastItem(absent), 0);
  quelmar::ListExt::RemoveLast(absent);
}

class ButtonTest : public testsupport::EngineTest {};

TEST_F(ButtonTest, ClickNeedsDownThenUpOverTheButtonWhileInteractable) {
  auto& button = engine::SceneObject::Create("button").AddComponent<engine::Button>();
  std::vector<std::string> events;
  quelmar::UIButtonExtensions::AddClickEvent(button, engine::TriggerKind::PointerDown,
                                             [&] { events.push_back("down"); });
  quelmar::UIButtonExtensions::AddClickEvent(button, engine::TriggerKind::PointerClick,
                                             [&] { events.push_back("click"); });
  // Tap gives down and click. The next press gives the second down, but its release off the button
  // gives no click. The lone release and the tap on the disabled button add nothing.
  button.Tap();
  button.PointerDown();
  button.PointerUp(false);
  button.PointerUp(true);  // no press in progress
  button.SetInteractable(false);
  button.Tap();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "down"}));
}

}  // namespace

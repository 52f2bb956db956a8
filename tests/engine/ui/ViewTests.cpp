/*
 * Drives a view through showing and hiding by running engine frames, and checks its state, its
 * callbacks and what it does to its canvas group and scale. Show and Hide only begin a change and
 * fire the begin callback; later frames carry the animation to its end, where the closing callback
 * fires. Durations become frame counts at 60 frames a second, so several tests stop one frame
 * short of the end and then run the last one.
 */
#include "engine/ui/View.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::View;
using engine::ViewState;

// A view whose four callbacks write "<callback>:<state seen>" into `calls`.
class ViewTest : public testsupport::EngineTest {
 protected:
  // Showing takes 0.25 s, or 15 frames, and hiding 0.1 s, or 6 frames.
  void SetUp() override {
    view = &SceneObject::Create("Panel").AddComponent<View>();
    view->showAnimation = {engine::ViewAnimationKind::Fade, 0.25, 1.0f};
    view->hideAnimation = {engine::ViewAnimationKind::Fade, 0.1, 1.0f};
    Record(view->onShowBegin, "showBegin");
    Record(view->onVisible, "visible");
    Record(view->onHideBegin, "hideBegin");
    Record(view->onHidden, "hidden");
  }

  // The state is read when the signal fires, not when it is subscribed to, so each entry also
  // proves that the view had changed state before its handlers ran.
  void Record(engine::SignalSink<>& signal, std::string name) {
    subscriptions.push_back(
        signal.Subscribe([this, name] { calls.push_back(name + ":" + std::string(engine::ToString(view->State()))); }));
  }

  View* view = nullptr;
  std::vector<std::string> calls;
  // Declared after `calls`, so it is destroyed before the vector its handlers write to.
  std::vector<engine::Subscription> subscriptions;
};

TEST_F(ViewTest, ShowAndHideRunTheirCallbacksInOrderAcrossTheAnimationFrames) {
  view->Show();
  EXPECT_EQ(calls, (std::vector<std::string>{"showBegin:Showing"})) << "show begin fires inside the call";

  RunFrames(14);  // 0.25 s at 60 fps is 15 frames
  EXPECT_TRUE(view->IsShowing());
  RunFrames(1);
  EXPECT_TRUE(view->IsVisible());

  view->Hide();
  RunFrames(5);
  EXPECT_TRUE(view->IsHiding());
  RunFrames(1);
  EXPECT_TRUE(view->IsHidden());
  EXPECT_EQ(calls,
            (std::vector<std::string>{"showBegin:Showing", "visible:Visible", "hideBegin:Hiding", "hidden:Hidden"}));
}

TEST_F(ViewTest, ZeroLengthAnimationEndsOnTheNextFrameEvenWhenStartedInsideAFrame) {
  view->showAnimation.durationSeconds = 0;
  view->Show();
  EXPECT_TRUE(view->IsShowing()) << "never completed inside the call";
  RunFrames(1);
  EXPECT_TRUE(view->IsVisible());

  view->hideAnimation.durationSeconds = 0;
  bool hidden = false;
  // Begins the hide from within a frame. The flag keeps it to one call, as the handler stays
  // registered for the next frame too.
  int handler = Eng().AddPhaseHandler(engine::FramePhase::Components, [&] {
    if (!hidden) view->Hide();
    hidden = true;
  });
  RunFrames(1);
  EXPECT_TRUE(view->IsHiding()) << "the frame that began the hide does not finish it";
  RunFrames(1);
  EXPECT_TRUE(view->IsHidden());
  // The handler refers to the local `hidden`, so it has to go before the test returns.
  Eng().RemovePhaseHandler(handler);
}

TEST_F(ViewTest, AnimationRunsOnUnscaledTime) {
  // Scaled time stands still from here on, yet the show still ends after its usual 15 frames.
  Eng().GetTime().SetTimeScale(0);
  view->Show();
  RunFrames(15);
  EXPECT_TRUE(view->IsVisible());
}

TEST_F(ViewTest, HidingWhileShowingTurnsBackFromWhereItIsAndSkipsVisible) {
  view->hideAnimation.durationSeconds = 0.25;
  view->Show();
  RunFrames(6);
  EXPECT_NEAR(view->Visibility(), 0.4, 1e-6);
  // Six of 15 frames give 0.4. The hide starts from there and not from 1, so it needs 0.4 of its
  // own 15 frames: five leave it hiding, the sixth ends it.
  view->Hide();
  RunFrames(5);
  EXPECT_TRUE(view->IsHiding());
  RunFrames(1);
  EXPECT_TRUE(view->IsHidden());
  EXPECT_EQ(calls, (std::vector<std::string>{"showBegin:Showing", "hideBegin:Hiding", "hidden:Hidden"}));
}

TEST_F(ViewTest, RepeatedShowOrHideIsIgnored) {
  view->Hide();
  EXPECT_TRUE(calls.empty()) << "a hidden view does not hide again";
  view->Show();
  // This repeat comes during the animation, the next one when the view is fully visible. Neither
  // may fire a callback again.
  view->Show();
  RunFrames(15);
  view->Show();
  EXPECT_EQ(calls, (std::vector<std::string>{"showBegin:Showing", "visible:Visible"}));
}

TEST_F(ViewTest, CanvasGroupFollowsTheStateSoAHiddenViewCatchesNoTaps) {
  // The fixture adds no CanvasGroup, so the view must bring its own, already set for the hidden
  // state before the first Show.
  auto* group = view->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->allowsHitTests);

  view->Show();
  RunFrames(3);
  EXPECT_NEAR(group->alpha, 0.2f, 1e-5f) << "a fade in is 3/15 of the way after 3 frames";
  EXPECT_TRUE(group->allowsHitTests) << "an animating view stops taps reaching what is beneath";
  EXPECT_TRUE(group->interactable);

  RunFrames(12);
  EXPECT_EQ(group->alpha, 1.0f);
  view->Hide();
  RunFrames(6);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->allowsHitTests);
}

TEST_F(ViewTest, ScaleAnimationGrowsToTheRestScaleAndLeavesItThere) {
  view->Object().GetTransform().localScale = {2, 2, 1};
  // Starts at half the rest scale, 2 * 0.5 = 1, and lasts 6 frames. After one frame x lies
  // strictly between 1 and 2, and five more finish it.
  view->showAnimation = {engine::ViewAnimationKind::Scale, 0.1, 0.5f};
  view->Show();
  RunFrames(1);
  const float midway = view->Object().GetTransform().localScale.x;
  EXPECT_GT(midway, 1.0f);
  EXPECT_LT(midway, 2.0f);
  RunFrames(5);
  EXPECT_EQ(view->Object().GetTransform().localScale, (engine::Vec3{2, 2, 1}));
}

TEST_F(ViewTest, AFailingHandlerIsLoggedAndTheFrameGoesOn) {
  // Throws inside the frame that completes the show. The view must end up visible all the same,
  // with the object, the callback and the exception's text in the log.
  auto failing = view->onVisible.Subscribe([] { throw std::runtime_error("boom"); });
  view->showAnimation.durationSeconds = 0;
  view->Show();
  EXPECT_NO_THROW(RunFrames(1));
  EXPECT_TRUE(view->IsVisible());
  EXPECT_TRUE(log.Contains("View 'Panel': a visible handler failed: boom"));
}

TEST_F(ViewTest, ShowActivatesAnInactiveObjectAndADestroyedViewIgnoresIt) {
  view->Object().SetActive(false);
  view->Show();
  EXPECT_TRUE(view->Object().ActiveSelf());

  View& other = SceneObject::Create("Other").AddComponent<View>();
  other.Object().Destroy();
  // No frame has run since Destroy, so the view can still be called, but Show must leave its state
  // alone.
  other.Show();
  EXPECT_TRUE(other.IsHidden());
  RunFrames(1);
}

TEST_F(ViewTest, InstantStatesSkipAnimationAndCallbacks) {
  view->SetVisibleInstantly();
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(view->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  view->SetHiddenInstantly();
  EXPECT_TRUE(view->IsHidden());
  EXPECT_TRUE(calls.empty());
}

TEST_F(ViewTest, DestroyingAnAnimatingViewEndsItsAnimationQuietly) {
  view->Show();
  RunFrames(2);
  int destroyed = 0;
  auto onDestroyed = view->onDestroyed.Subscribe([&] { ++destroyed; });
  view->Object().Destroy();
  // Thirteen frames of the show were left, so 20 would be enough for `visible` to fire if the
  // animation went on.
  RunFrames(20);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"showBegin:Showing"}));
}

TEST_F(ViewTest, FindsAViewByCategoryAndName) {
  view->viewCategory = "Home";
  view->viewName = "Welcome";
  View& other = SceneObject::Create("Other").AddComponent<View>();
  other.viewCategory = "Home";
  other.viewName = "Modes";
  other.Object().SetActive(false);
  EXPECT_EQ(View::FindView("Home", "Welcome"), view);
  EXPECT_EQ(View::FindView("Home", "Modes"), &other) << "inactive views are found too";
  // Category and name must both match: Welcome exists, but under Home.
  EXPECT_EQ(View::FindView("Game", "Welcome"), nullptr);
}

}  // namespace

/*
 * Runs the timed loading sequence and checks its progress targets and the hand-over from the first
 * view to mode selection. The fixture builds a small scene by hand, gives the controller weak
 * references to two views and a progress target, and then wakes it. The tests move time forward in
 * steps and read the state of those objects.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/core/GameSingleton.h"
#include "app/core/LoadingSceneController.h"
#include "app/core/ServiceLocator.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/ProgressTarget.h"
#include "engine/ui/View.h"
#include "support/EngineFixture.h"
#include "support/RecordingBridge.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

class LoadingSceneControllerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::AppStorage::OpenIn(engine::Engine::Current(), data.Path());
    // Set before the root is created on the next line, so that the root is built over the
    // recording bridge.
    quelmar::GameSingleton::SetBridgeFactory([bridge = bridge] { return bridge; });
    engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();

    auto& object = engine::SceneObject::Create("Loading");
    // The parent sleeps while its children and the controller are wired up, so the controller
    // starts with its three references in place.
    object.SetActive(false);
    firstView = &engine::SceneObject::Create("FirstView", &object).AddComponent<engine::View>();
    firstView->hideAnimation.durationSeconds = 0.1;
    firstView->SetVisibleInstantly();
    selectMode = &engine::SceneObject::Create("SelectModeView", &object).AddComponent<engine::View>();
    progress = &engine::SceneObject::Create("progress", &object).AddComponent<engine::ProgressTarget>();
    progress->speed = 0.0f;  // straight to each target, so the steps are easy to read
    controller = &object.AddComponent<quelmar::LoadingSceneController>();
    controller->firstViewContainer = firstView->WeakSelf<engine::View>();
    controller->selectModeView = selectMode->WeakSelf<engine::View>();
    controller->loadingProgressor = progress->WeakSelf<engine::ProgressTarget>();
    object.SetActive(true);
  }

  engine::TempDirectory data;
  std::shared_ptr<testsupport::RecordingBridge> bridge = std::make_shared<testsupport::RecordingBridge>();
  engine::View* firstView = nullptr;
  engine::View* selectMode = nullptr;
  engine::ProgressTarget* progress = nullptr;
  quelmar::LoadingSceneController* controller = nullptr;
};

TEST_F(LoadingSceneControllerTest, StepsThroughItsTargetsInFivePointSevenSecondsThenHandsOverToModeSelection) {
  RunFrames(1);
  EXPECT_FLOAT_EQ(progress->Target(), 0.19f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(progress->Target(), 0.19f);
  // About 1.15 s have now passed, so the second target is set between 1.0 and 1.15 s.
  RunFor(0.15);
  EXPECT_FLOAT_EQ(progress->Target(), 0.39f);
  RunFor(1.8);
  EXPECT_FLOAT_EQ(progress->Target(), 0.59f);
  // Brings the total to about 5.55 s, just short of the hand-over at 5.7 s.
  RunFor(2.6);
  EXPECT_TRUE(firstView->IsVisible());
  EXPECT_TRUE(selectMode->IsHidden());

  RunFor(0.2);
  EXPECT_FLOAT_EQ(progress->Target(), 1.0f);
  // Only about 0.05 s of the 0.1 s hide animation has run, so the test asks for "not visible"
  // rather than "hidden".
  EXPECT_FALSE(firstView->IsVisible());
  EXPECT_FALSE(selectMode->IsHidden()) << "shown as the first view begins to hide";
  EXPECT_FALSE(controller->IsPlayingEffect());
}

TEST_F(LoadingSceneControllerTest, HideFirstLoadingHidesAtOnce) {
  RunFrames(1);
  // Called long before the 5.7 s are up, and no frame runs afterwards, so the call itself has to
  // start both animations.
  controller->HideFirstLoading();
  EXPECT_TRUE(firstView->IsHiding());
  EXPECT_TRUE(selectMode->IsShowing());
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "content/scenes/LaunchScene.h"
#include "engine/messaging/IMessageHub.h"
#include "support/EngineFixture.h"

namespace {

using quelmar::GameSingleton;
using quelmar::ServiceLocator;

class GameSingletonTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    content::RegisterLaunchScene(Eng().Scenes());
    Eng().Scenes().LoadScene(std::string(content::LAUNCH_SCENE_NAME));
  }
};

TEST_F(GameSingletonTest, CreationComposesServicesAndFixesFrameSettings) {
  ASSERT_NE(GameSingleton::TryInstance(), nullptr);
  EXPECT_TRUE(log.Contains("Begin InitServices 11111111"));
  EXPECT_TRUE(log.Contains("Complete InitServices"));
  EXPECT_NO_THROW(ServiceLocator::Instance().Resolve<engine::IMessageHub>());
  EXPECT_EQ(Eng().TargetFrameRate(), 60);
  EXPECT_EQ(Eng().VSyncCount(), 0);
  EXPECT_NEAR(GameSingleton::Instance().ScreenRatio(), 1080.0 / 2340.0, 1e-6);
  EXPECT_FALSE(GameSingleton::Instance().IsShowingFullScreen.Value());
}

TEST_F(GameSingletonTest, ScreenRatioIsMeasuredOnceAtCreation) {
  Eng().SetScreenSize(2340, 1080);
  EXPECT_NEAR(GameSingleton::Instance().ScreenRatio(), 1080.0 / 2340.0, 1e-6);
}

TEST_F(GameSingletonTest, ReloadingTheLaunchSceneKeepsTheRootButComposesFreshServices) {
  auto& root = GameSingleton::Instance();
  root.InGameView = true;
  auto& hubBefore = ServiceLocator::Instance().Resolve<engine::IMessageHub>();
  log.Clear();

  Eng().Scenes().ReloadActiveScene();
  RunFrames(1);

  EXPECT_EQ(&GameSingleton::Instance(), &root);
  EXPECT_TRUE(root.InGameView) << "the surviving root keeps its flags";
  EXPECT_EQ(Eng().Scenes().FindObjectsOfType<GameSingleton>(true).size(), 1u) << "the new copy destroyed itself";
  EXPECT_EQ(log.Count("Begin InitServices 11111111"), 1u) << "the new copy still ran its creation step";
  EXPECT_NE(&ServiceLocator::Instance().Resolve<engine::IMessageHub>(), &hubBefore);
}

TEST_F(GameSingletonTest, InstanceIsCreatedOnDemandWhenTheSceneHasNone) {
  Eng().Scenes().RegisterScene("Empty", [] {});
  GameSingleton::Instance().Object().Destroy();
  RunFrames(1);
  EXPECT_EQ(GameSingleton::TryInstance(), nullptr);
  auto& fresh = GameSingleton::Instance();
  EXPECT_EQ(fresh.Object().Name(), "GameSingleton");
}

}  // namespace

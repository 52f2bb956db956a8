/*
 * Follows the app's root object from creation onwards, mostly through the launch scene, whose
 * loading brings the root into being. Creating the root fills the service locator between a
 * "Begin" and a "Complete" log line, and the tests judge the result by the log, the engine's frame
 * settings and what the locator hands out. The fixture loads the scene before a test body runs.
 * The composition test builds its own engine instead, because its damaged records have to be on
 * disk before the services are created.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/assets/AssetLoader.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/modes/common/BgDatacontroller.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/services/notifications/AndroidNotificationHelper.h"
#include "app/services/settings/ItemDataController.h"
#include "app/services/settings/SettingController.h"
#include "app/views/SimpleViewController.h"
#include "content/scenes/LaunchScene.h"
#include "engine/device/LocalClock.h"
#include "engine/device/Notifications.h"
#include "engine/messaging/IMessageHub.h"
#include "engine/storage/AppStorage.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using quelmar::GameSingleton;
using quelmar::ServiceLocator;

class GameSingletonTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Registration comes first because the scene is then loaded by its name.
    content::RegisterLaunchScene(Eng().Scenes());
    Eng().Scenes().LoadScene(std::string(content::LAUNCH_SCENE_NAME));
  }
};

TEST_F(GameSingletonTest, CreationComposesServicesAndFixesFrameSettings) {
  // TryInstance only reports, whereas Instance would create a missing root and so hide a scene
  // that made none.
  ASSERT_NE(GameSingleton::TryInstance(), nullptr);
  EXPECT_TRUE(log.Contains("Begin InitServices 11111111"));
  EXPECT_TRUE(log.Contains("Complete InitServices"));
  EXPECT_NO_THROW(ServiceLocator::Instance().Resolve<engine::IMessageHub>());
  EXPECT_EQ(Eng().TargetFrameRate(), 60);
  EXPECT_EQ(Eng().VSyncCount(), 0);
  EXPECT_NEAR(GameSingleton::Instance().ScreenRatio(), 1080.0 / 2340.0, 1e-6);
  EXPECT_FALSE(GameSingleton::Instance().IsShowingFullScreen.Value());
}

// The whole app composed from a data directory whose three small records are damaged: each service that
// loads one says so while it is created, so the log shows the order of creation.
TEST(GameSingletonCompositionTest, EveryServiceIsComposedInOrderBetweenTheTwoLogLines) {
  engine::TempDirectory dir;
  // Written before the engine exists, since the services read these records while the scene load
  // creates them.
  for (const char* name : {"setting.data", "savegame.data", "notification.dat"}) {
    engine::TempDirectory::WriteFile(dir.Path() / name, "{damaged");
  }
  testsupport::LogCapture log;
  {
    // This switch outlives the engine, so it is turned back on after the block. An ASSERT added in
    // between would return early and leave the console silent for later tests.
    engine::Log::SetConsoleOutput(false);
    engine::EngineOptions options;
    options.dataDirectory = dir.Path();
    engine::Engine engine(std::move(options));
    engine::LocalClock::StartAt(*engine::LocalClock::Parse("2026-03-02T10:00:00"));
    content::RegisterLaunchScene(engine.Scenes());
    engine.Scenes().LoadScene(std::string(content::LAUNCH_SCENE_NAME));

    // These lookups show only that the services are present. The order in which they were made is
    // judged from the log below.
    auto& services = ServiceLocator::Instance();
    EXPECT_NO_THROW(services.Resolve<engine::IMessageHub>());
    EXPECT_NO_THROW(services.Resolve<quelmar::AnalyticHelper>());
    EXPECT_NO_THROW(services.Resolve<quelmar::SettingController>());
    EXPECT_NO_THROW(services.Resolve<quelmar::AnalyticDataController>());
    EXPECT_NO_THROW(services.Resolve<quelmar::ItemDataController>());
    EXPECT_NO_THROW(services.Resolve<quelmar::BgDatacontroller>());
    EXPECT_NO_THROW(services.Resolve<quelmar::AssetLoader>());
    EXPECT_NO_THROW(services.Resolve<quelmar::SimpleViewController>());
    EXPECT_NO_THROW(services.Resolve<quelmar::AndroidNotificationHelper>());
    // The scene's objects go while the engine is still alive. The log capture was declared outside
    // the block, so it can be read after both are gone.
    engine.Scenes().DestroyAll();
  }
  engine::Log::SetConsoleOutput(true);

  std::vector<std::string> expected = {
      "Begin InitServices 11111111",
      "SettingController: \"setting.data\" could not be read and was set aside; starting from a fresh record",
      "ItemDataController: \"savegame.data\" could not be read and was set aside; starting from a fresh record",
      "EEEEEEEE :\"notification.dat\" could not be read and was set aside as \"notification.dat.corrupt\"",
      "AndroidNotificationHelperCreate Notification Channel: channel_day_1",
      "Complete InitServices"};
  std::vector<std::string> seen;
  for (const auto& line : log.Lines()) {
    // Unrelated lines are dropped and the rest keep their logged order, so a missing, swapped or
    // repeated line fails the comparison. A second "Begin" line, for example, would give seven
    // entries against the expected six.
    if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(GameSingletonTest, ScreenRatioIsMeasuredOnceAtCreation) {
  // Width over height would now be about 2.167, but the root keeps the 0.4615 it took when it was
  // created.
  Eng().SetScreenSize(2340, 1080);
  EXPECT_NEAR(GameSingleton::Instance().ScreenRatio(), 1080.0 / 2340.0, 1e-6);
}

TEST_F(GameSingletonTest, ReloadingTheLaunchSceneKeepsTheRootButComposesFreshServices) {
  auto& root = GameSingleton::Instance();
  root.InGameView = true;
  // Kept for its address, which is compared with that of the hub handed out after the reload. Code
  // that holds on to a service across a reload keeps the old one.
  auto& hubBefore = ServiceLocator::Instance().Resolve<engine::IMessageHub>();
  // Drops the fixture's own start-up lines, so the count of one below belongs to the reload alone.
  log.Clear();

  Eng().Scenes().ReloadActiveScene();
  // Destroying an object takes effect with the next frame, so the surplus copy is still around
  // until this has run.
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
  // Has to be asked before Instance is called, because that call makes a new root.
  EXPECT_EQ(GameSingleton::TryInstance(), nullptr);
  auto& fresh = GameSingleton::Instance();
  EXPECT_EQ(fresh.Object().Name(), "GameSingleton");
}

}  // namespace

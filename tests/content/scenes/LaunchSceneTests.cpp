/*
 * Starts the app's registered content in a test engine and checks what a launch leaves in the
 * scene. SetUp prepares storage, assets, the simulated library and the content; a test may then
 * seed a saved record or change a remote value, and both must come before Launch. After that
 * RunUntil steps frames until a condition holds, while the lookup helpers query the scene again on
 * each call, since views and popups come and go as the launch proceeds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/assets/AddressableLoader.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "app/services/analytics/AnalyticData.h"
#include "app/services/localization/LocalizationFontMaterial.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/views/PopupStackManager.h"
#include "app/views/SimpleViewController.h"
#include "content/ContentRegistry.h"
#include "content/config/RemoteConfigDefaults.h"
#include "content/scenes/LaunchScene.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/View.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using quelmar::GameConstants;
using quelmar::ServiceLocator;

// The app's own launch: the launch scene and every template, popup and translation of content, over the
// generated assets and a simulated native library with its documented remote defaults.
class LaunchSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Skipping here ends SetUp and keeps the test body from running, so no test meets a null sim.
    if (content::DefaultAssetFolder().empty()) GTEST_SKIP() << "no generated asset folder";
    engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
    engine::AssetCatalogue::SetCurrent(std::make_shared<engine::AssetCatalogue>());

    sim = quelmar::SimulatedNativeLibrary::Create(Eng());
    // An empty string means the defaults loaded; any other result is the error text that the
    // failed assertion prints.
    ASSERT_EQ(sim->LoadRemoteConfigDefaults(content::RemoteConfigDefaultsPath()), "");
    // The lambda holds its own shared_ptr to the same library as sim, so a value that a test sets
    // through sim is set on the very object the factory hands out.
    quelmar::GameSingleton::SetBridgeFactory([library = sim] { return library; });
    content::ContentOptions options;
    options.rememberLanguage = false;
    report = content::RegisterAll(Eng(), options);
  }

  void RecordPreviousLaunch(bool languageSetupCompleted) {
    quelmar::AnalyticData record;
    record.openCount = 2;
    record.analyticsSessionCount = 2;
    record.firstLanguageSetupCompleted = languageSetupCompleted;
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its body goes on.
    ASSERT_TRUE(engine::AppStorage::SaveAsync(GameConstants::ANALYTIC_DATA_FILE_PATH, record));
  }

  void Launch() { Eng().Scenes().LoadScene(std::string(content::LAUNCH_SCENE_NAME)); }

  // The condition is tested before each frame, so one that already holds costs no frames. With
  // Now() at 1 and 5.0 seconds allowed, stepping stops once Now() reaches 6.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end && !done()) RunFrames(1);
    // Asked once more so that a condition met by the very last frame still counts; done must
    // therefore bear repeated calls.
    return done();
  }

  engine::View* Welcome() const {
    return ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>().GetView("WelcomeView");
  }
  engine::SceneObject* LanguagePopup() {
    auto* popup = Eng().Scenes().FindObjectOfType<quelmar::LocalizationPopup>();
    return popup != nullptr ? &popup->Object() : nullptr;
  }
  engine::SceneObject* LoadingView() { return Eng().Scenes().FindByName("FirstView"); }
  // The name must belong to a descendant of root that carries a Button, as both lookups are
  // dereferenced directly.
  static void Tap(engine::SceneObject& root, const std::string& name) {
    root.FindDescendant(name)->GetComponent<engine::Button>()->Tap();
  }

  engine::TempDirectory dataDir;
  std::shared_ptr<quelmar::SimulatedNativeLibrary> sim;
  content::ContentReport report;
};

// No frame runs between Launch and the checks, so these objects must exist as soon as LoadScene
// returns.
TEST_F(LaunchSceneTest, TheSceneHoldsTheRootTheReceiverTheMainContainerAndTheLoadingView) {
  EXPECT_TRUE(report.manifest.Clean()) << report.manifest.error;
  Launch();
  EXPECT_NE(quelmar::GameSingleton::TryInstance(), nullptr);
  auto* receiver = quelmar::PelkoSdkHelper::TryInstance();
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(receiver->Object().Name(), "PelkoSdkHelper");
  engine::SceneObject* main = Eng().Scenes().FindWithTag("UI", "Main");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(LoadingView(), nullptr);
  EXPECT_EQ(LoadingView()->Parent(), main);
  EXPECT_TRUE(LoadingView()->GetComponent<engine::View>()->IsVisible());
}

TEST_F(LaunchSceneTest, TheFirstLaunchGoesThroughTheLanguagePopupToTheWelcomeViewInTheChosenLanguage) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return LanguagePopup() != nullptr; }, 5.0)) << "the first launch shows no app-open ad";
  engine::SceneObject& popup = *LanguagePopup();
  EXPECT_FALSE(popup.FindDescendant("backButtonButton")->ActiveSelf());
  RunFor(0.5);

  Tap(popup, "vi");
  // The language is picked first, then confirmed with this button.
  Tap(popup, "nextButton");
  ASSERT_TRUE(RunUntil([&] { return Welcome() != nullptr && Welcome()->IsVisible(); }, 2.0));
  // The loading view can outlast the moment the welcome view becomes visible, hence the extra half
  // second before its lookup must give null.
  RunFor(0.5);
  EXPECT_EQ(LoadingView(), nullptr) << "destroyed a second after it began to hide";

  // The welcome view's texts and fonts follow the choice.
  engine::SceneObject* title = Welcome()->Object().FindDescendant("title");
  ASSERT_NE(title, nullptr);
  RunFrames(3);
  auto* label = title->GetComponent<engine::Label>();
  EXPECT_EQ(label->text, "Chào mừng trở lại!");
  EXPECT_EQ(label->fontMaterial, quelmar::LocalizationFontMaterial::MaterialAddress("vi"));
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "vi");
}

TEST_F(LaunchSceneTest, ALaterLaunchAfterTheLanguageSetupGoesStraightToTheWelcomeView) {
  RecordPreviousLaunch(true);
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads", false), "");
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Welcome() != nullptr && !Welcome()->IsHidden(); }, 5.0));
  EXPECT_EQ(LanguagePopup(), nullptr);
}

}  // namespace

/*
 * Runs the app's launch sequence on a test clock and a simulated native library, and checks how
 * consent, the app-open ad, the loading bar, the views and the language popup follow one another.
 * A test first sets remote values, ad timing and the previous launch's record, then calls Launch,
 * which loads the scene whose loading view drives the sequence. After that it moves time on by
 * frames and reads the outcome from the log, the recorded native calls and weak pointers to the
 * scene objects. Times are compared with Now() directly, which takes the launch to happen at about
 * zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/AddressableLoader.h"
#include "app/core/FirstLoadingView.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "app/services/analytics/AnalyticData.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/services/localization/LocalizationTestSupport.h"
#include "app/views/BombGameUIView.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/GunGameUIView.h"
#include "app/views/HairClipperGameUIView.h"
#include "app/views/PopupStackManager.h"
#include "app/views/PreviewSelectItemUIView.h"
#include "app/views/SelectModeUIView.h"
#include "app/views/SimpleViewController.h"
#include "app/views/TaserGameUIView.h"
#include "app/views/WelcomeUIView.h"
#include "content/config/RemoteConfigDefaults.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppStorage.h"
#include "engine/tasks/UnobservedFailures.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using quelmar::GameConstants;
using quelmar::ServiceLocator;

// How long the simulated consent flow takes. Expected times build on it, because the ad is
// requested after consent: an ad that loads in 2.0 s is due at 0.5 + 2.0 = 2.5 s.
constexpr double CONSENT_SECONDS = 0.5;

// The addresses must match those the sequence preloads: the preload test expects exactly 4 keys in
// the font group.
const std::vector<std::string> FONT_MATERIALS = {
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - StunGun.mat",
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - HairCut.mat",
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - TimeBomb.mat",
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - RealGun.mat",
};

template <typename View>
void AddViewTemplate(engine::AssetCatalogue& catalogue, std::string_view address) {
  // The address is copied into a string for the catalogue. The template is a bare object with the
  // view component and no children, enough for placing, registering and showing it.
  catalogue.RegisterTemplate(
      std::string(address), [](engine::SceneObject& root) { root.AddComponent<View>(); },
      engine::TemplateActivation::Inactive);
}

// One launch of the app: the root, the callback receiver, the UI container tagged UI/Main and a loading
// view, over a simulated native library and a catalogue with every view, atlas, background and font the
// sequence loads.
class FirstLoadingViewTest : public testsupport::EngineTest {
 protected:
  FirstLoadingViewTest() : folder(engine::CatalogueFolder::Temporary()) {}

  void SetUp() override {
    // Storage lies in this test's own temporary folder, so a saved launch record cannot reach
    // another test. It has to be open before RecordPreviousLaunch saves into it.
    engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
    engine::LocalizationManager::SetTable(localizationtest::SixLanguages());
    // The sequence finds the popup by this name. The builder supplies the objects the language
    // test looks up: "vi", "nextButton" and "backButtonButton".
    engine::PopupDatabase::Instance().Register(std::string(GameConstants::LANGUAGE_POPUP),
                                               localizationtest::BuildTestLanguagePopup);

    quelmar::SimulatedNativeOptions options;
    options.consentDelaySeconds = CONSENT_SECONDS;
    sim = quelmar::SimulatedNativeLibrary::Create(Eng(), options);
    // The defaults go in first, so that single values set afterwards override them. An empty
    // string means success; any other text fails the assertion and is printed with it.
    ASSERT_EQ(sim->LoadRemoteConfigDefaults(content::RemoteConfigDefaultsPath()), "");
    // No app-open ad unless a test asks for one: a shown ad holds the sequence until it is closed.
    ASSERT_EQ(sim->SetRemoteValue("show_open_ads", false), "");
    // The factory hands out the same library object the test holds in `sim`, so what the app calls
    // is what the test reads back. It must be set before Launch creates the GameSingleton.
    quelmar::GameSingleton::SetBridgeFactory([library = sim] { return library; });

    folder.WriteFile("font.ttf");
    for (const auto& material : FONT_MATERIALS) folder.AddFont(material, "font.ttf", 64);
    // Five atlases with one sprite each share a single sheet. With the ten backgrounds below they
    // make the 15 UI_Common keys the preload test counts, so a change here changes that number.
    for (const auto& atlas :
         {quelmar::AtlasSpriteHelper::HairClipperPreviewsPath, quelmar::AtlasSpriteHelper::StunGunPreviewsPath,
          quelmar::AtlasSpriteHelper::GunPreviewsPath, quelmar::AtlasSpriteHelper::TimeBombPreviewsPath,
          quelmar::AtlasSpriteHelper::BackgroundGunPopupPath}) {
      folder.WritePngHeader("sheet.png", 64, 64);
      folder.AddAtlas(atlas, {{"sprite", "", engine::PixelRect{0, 0, 8, 8}}}, "sheet.png");
    }
    // Background addresses count from 1 to 10 inclusive; the preload test asks for number 10 to
    // see that the last one was reached.
    for (int n = 1; n <= 10; ++n) {
      folder.WritePngHeader("background.png", 108, 234);
      folder.AddImage(quelmar::AtlasSpriteHelper::GunBackgroundAddress(n), "background.png");
    }
  }

  // The analytics record a previous launch left.
  void RecordPreviousLaunch(std::int32_t openCount, bool languageSetupCompleted) {
    // The count is the one before this launch, which adds one itself: a record of 3 gives an
    // OpenCount of 4. Call this before Launch; without it the app finds no record and takes the
    // launch for the first ever.
    quelmar::AnalyticData record;
    record.openCount = openCount;
    record.analyticsSessionCount = openCount;
    record.firstLanguageSetupCompleted = languageSetupCompleted;
    ASSERT_TRUE(engine::AppStorage::SaveAsync(GameConstants::ANALYTIC_DATA_FILE_PATH, record));
  }

  // Builds the catalogue, then registers and loads the scene. Whatever the sequence reads at its
  // start, such as the launch record, the remote values and withHairClipperView, has to be set
  // before this call. Passing false leaves the welcome view out of the catalogue, which makes its
  // load fail.
  void Launch(bool withWelcomeView = true) {
    catalogue = folder.Open();
    if (withWelcomeView) AddViewTemplate<quelmar::WelcomeUIView>(*catalogue, GameConstants::PREFAB_WELCOME_VIEW);
    AddViewTemplate<quelmar::SelectModeUIView>(*catalogue, GameConstants::PREFAB_SELECT_MODE);
    AddViewTemplate<quelmar::PreviewSelectItemUIView>(*catalogue, GameConstants::PREFAB_PREVIEW_SELECT_ITEM_VIEW);
    AddViewTemplate<quelmar::BombGameUIView>(*catalogue, GameConstants::PREFAB_BOMB_GAME_VIEW);
    AddViewTemplate<quelmar::GunGameUIView>(*catalogue, GameConstants::PREFAB_GUN_GAME_VIEW);
    AddViewTemplate<quelmar::TaserGameUIView>(*catalogue, GameConstants::PREFAB_TASER_GAME_VIEW);
    if (withHairClipperView) {
      AddViewTemplate<quelmar::HairClipperGameUIView>(*catalogue, GameConstants::PREFAB_HAIRCLIPPER_GAME_VIEW);
    }
    // The catalogue has to be current before the scene loads, since the sequence begins to load
    // its assets from there.
    engine::AssetCatalogue::SetCurrent(catalogue);

    Eng().Scenes().RegisterScene("Launch", [this] {
      engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();
      engine::SceneObject::Create("PelkoSdkHelper").AddComponent<quelmar::PelkoSdkHelper>();
      auto& ui = engine::SceneObject::Create("UI");
      auto& main = engine::SceneObject::Create("Main", &ui);
      // The sequence places its views under the object with this tag; the placement test compares
      // their parent with mainObject.
      main.AddTag(std::string(GameConstants::TAG_UI), std::string(GameConstants::TAG_NAME_MAIN));
      mainObject = main.Weak();

      auto& loading = engine::SceneObject::Create("FirstView", &main);
      // The object stays inactive while its components are put together, so FirstLoadingView does
      // not start before loadingImage is set. The SetActive(true) below sets it going.
      loading.SetActive(false);
      auto& bar = engine::SceneObject::Create("loadingImage", &loading).AddComponent<engine::Image>();
      bar.type = engine::ImageType::Filled;
      bar.SetFillAmount(0.0f);
      auto& view = loading.AddComponent<engine::View>();
      // A short hide with a known length: the tests wait up to 0.5 s for the view to be hidden.
      view.hideAnimation.durationSeconds = 0.2;
      view.SetVisibleInstantly();
      auto& component = loading.AddComponent<quelmar::FirstLoadingView>();
      component.loadingImage = bar.WeakSelf<engine::Image>();
      loading.SetActive(true);
      loadingView = view.WeakSelf<engine::View>();
      loadingBar = bar.WeakSelf<engine::Image>();
      loadingComponent = component.WeakSelf<quelmar::FirstLoadingView>();
    });
    Eng().Scenes().LoadScene("Launch");
    // Forgets the native calls made while the scene was loading, so Calls and Events count from
    // here on.
    sim->ClearRecords();
  }

  // Runs frame by frame until `done` holds, for at most `seconds`; false if it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more after the last frame, so one met by that frame still counts. The limit can be overrun
    // by at most a frame.
    const double end = Now() + seconds;
    while (Now() < end) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }

  // -1 stands for a bar that is gone with its view, so a wait for a full bar cannot succeed on it.
  float Fill() const {
    auto bar = loadingBar.lock();
    return bar ? bar->FillAmount() : -1.0f;
  }
  // The sequence reports the loading time right before it hides the loading view.
  bool LoadingFinished() const { return !Events("loading").empty(); }
  std::size_t Calls(const std::string& name) const { return sim->RecordsNamed(name).size(); }
  // Analytics events reach the native library as "LogEvent" calls with the event's name among the
  // arguments. This returns the data of those that match, in the order of the records; a call
  // without a name counts as "".
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const auto& record : sim->RecordsNamed("LogEvent")) {
      if (record.args.value("eventName", "") == name) found.push_back(record.args["eventData"]);
    }
    return found;
  }
  // Null while no view is registered under the name. The controller itself must already be
  // registered, so the tests ask after the loading has finished.
  engine::View* Welcome() const {
    return ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>().GetView(
        std::string(GameConstants::WELCOME_VIEW_NAME));
  }
  // The search starts from LocalizationPopup and steps to the CustomUIPopup on the same object.
  // Null means no language popup exists, which is what a launch with the setup done expects.
  quelmar::CustomUIPopup* LanguagePopup() {
    auto* found = Eng().Scenes().FindObjectOfType<quelmar::LocalizationPopup>(true);
    return found ? found->Object().GetComponent<quelmar::CustomUIPopup>() : nullptr;
  }

  engine::TempDirectory dataDir;
  engine::CatalogueFolder folder;
  std::shared_ptr<engine::AssetCatalogue> catalogue;
  std::shared_ptr<quelmar::SimulatedNativeLibrary> sim;
  // Set to false before Launch to leave this one template out, so that its load fails while the
  // others succeed.
  bool withHairClipperView = true;
  // Weak, because the sequence destroys the loading view during a test; these must not keep it
  // alive or dangle.
  std::weak_ptr<engine::SceneObject> mainObject;
  std::weak_ptr<engine::View> loadingView;
  std::weak_ptr<engine::Image> loadingBar;
  std::weak_ptr<quelmar::FirstLoadingView> loadingComponent;
};

// Why no app-open ad is asked for, and the line that says so.
struct SkipCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool canRequestAds;
  bool showOpenAds;
  std::int32_t previousOpenCount;  // -1: the first launch ever
  const char* line;
};

class FirstLoadingViewSkipTest : public FirstLoadingViewTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(FirstLoadingViewSkipTest, NoAdIsRequestedAndTheBarFillsOnceConsentAndTheWelcomeViewAreReady) {
  const SkipCase& skip = GetParam();
  sim->SetCanRequestAds(skip.canRequestAds);
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads", skip.showOpenAds), "");
  // This switch decides just the FirstLaunch case; the other two have a record of 3 earlier
  // launches and are stopped by a different condition.
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads_first_open", false), "");
  if (skip.previousOpenCount >= 0) RecordPreviousLaunch(skip.previousOpenCount, false);
  Launch();

  // Stops at 0.45 s, just before consent ends, when only the slow fill can have moved the bar.
  RunFor(CONSENT_SECONDS - 0.05);
  EXPECT_FALSE(LoadingFinished());
  EXPECT_LT(Fill(), 0.9f);
  ASSERT_TRUE(RunUntil([&] { return Fill() >= 1.0f; }, 1.0));
  // The limit is 0.95 s on the clock: 0.5 s of consent, about 0.3 s of final fill and 0.15 s to
  // spare.
  EXPECT_LT(Now(), CONSENT_SECONDS + 0.45) << "about 0.3 s of final fill after consent and the welcome view";

  EXPECT_TRUE(log.Contains(skip.line));
  EXPECT_EQ(Calls("LoadOpenAppAds"), 0u);
  EXPECT_EQ(Calls("ShowOpenAppAds"), 0u);
  // The loading time is reported after the bar is full, so one more frame lets the event arrive.
  // It is sent as text in whole seconds: less than a second has passed here, and it reads "1".
  RunFrames(1);
  auto loading = Events("loading");
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_EQ(loading[0]["time"], "1");
}

// Each case gives a single reason to skip and leaves the others open, so the logged line shows
// which check stopped the ad. In FirstLaunch both ad switches are on and just the missing record
// counts.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FirstLoadingViewSkipTest,
    ::testing::Values(SkipCase{"AdsCannotBeRequested", false, true, 3, "AdMobCanRequestAds false, skip open ads!"},
                      SkipCase{"RemoteSwitchOff", true, false, 3, "Remote Config show_open_ads, skip open ads!"},
                      SkipCase{"FirstLaunch", true, true, -1,
                               "Remote Config show_open_ads_first_open, skip open ads!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstLoadingViewTest, TheSecondLaunchAsksForTheAppOpenAdThatTheFirstOneSkipped) {
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads", true), "");
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads_first_open", false), "");
  // One earlier launch makes this the second, so show_open_ads_first_open, though false, no longer
  // holds the ad back.
  RecordPreviousLaunch(1, false);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Calls("LoadOpenAppAds") > 0; }, 2.0));
  EXPECT_TRUE(log.Contains("Load Open Ads"));
  EXPECT_FALSE(log.ContainsSubstring("skip open ads"));
}

TEST_F(FirstLoadingViewTest, AnAdReadyAfterTwoSecondsIsShownAndHoldsTheBarUntilItCloses) {
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads", true), "");
  RecordPreviousLaunch(3, true);
  // The ad takes 2.0 s from its request; the flag says whether the load fails. Asked for at about
  // 0.5 s, it is shown at about 2.5 s.
  sim->SetOpenAdLoad(2.0, false);
  Launch();

  ASSERT_TRUE(RunUntil([&] { return Calls("ShowOpenAppAds") > 0; }, 4.0));
  EXPECT_TRUE(log.Contains("Open Ads Loaded!"));
  EXPECT_NEAR(Now(), CONSENT_SECONDS + 2.0, 0.1);
  EXPECT_TRUE(loadingComponent.lock()->IsOpenAdsShowing());
  // Two frames let the slow fill come to rest before its level is noted. After 2.5 of its ten
  // seconds the out-quad curve gives 0.9 * (1 - 0.75 * 0.75), about 0.39, well inside the limits
  // below.
  RunFrames(2);
  const float stoppedAt = Fill();
  EXPECT_GT(stoppedAt, 0.0f);
  EXPECT_LT(stoppedAt, 0.9f);

  RunFor(3.0);
  EXPECT_FLOAT_EQ(Fill(), stoppedAt) << "the slow fill stopped where it was";
  EXPECT_FALSE(LoadingFinished());

  ASSERT_TRUE(sim->CloseAd());
  const double closedAt = Now();
  ASSERT_TRUE(RunUntil([&] { return !loadingComponent.lock()->IsOpenAdsShowing(); }, 0.1));
  // Half of the 0.3 s final fill, so the bar must have left its old level without being full.
  RunFor(0.15);
  EXPECT_GT(Fill(), stoppedAt);
  EXPECT_LT(Fill(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return Fill() >= 1.0f; }, 0.5));
  // The 1/30 s allows for the frames between closing the ad and the fill getting under way;
  // anything from about 0.29 to 0.37 s passes.
  EXPECT_NEAR(Now() - closedAt, 0.3 + 1.0 / 30.0, 0.04);
  EXPECT_TRUE(RunUntil([&] { return LoadingFinished(); }, 0.1));
}

TEST_F(FirstLoadingViewTest, AnAdThatFailsToLoadEndsTheWaitAtOnceAndNothingIsShown) {
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads", true), "");
  RecordPreviousLaunch(3, true);
  sim->SetOpenAdLoad(1.0, true);
  Launch();

  ASSERT_TRUE(RunUntil([&] { return log.Contains("[AOA] Loading Fail: AOAFailedToLoad"); }, 3.0));
  const double failedAt = Now();
  EXPECT_NEAR(failedAt, CONSENT_SECONDS + 1.0, 0.1);
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Open Ads Load Timeout Or Failed"); }, 0.05));
  EXPECT_LE(Now() - failedAt, 0.02) << "the poll runs every 10 ms, so at most a frame later";
  // Runs to about 7.5 s, past the five-second limit on the wait, so a late attempt to show the ad
  // would be caught as well.
  RunFor(6.0);
  EXPECT_EQ(Calls("ShowOpenAppAds"), 0u);
  EXPECT_TRUE(LoadingFinished());
}

TEST_F(FirstLoadingViewTest, AnAdNotReadyWithinFiveSecondsIsNeverShown) {
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads", true), "");
  RecordPreviousLaunch(3, true);
  // The load succeeds, but at about 7.5 s, two seconds after the sequence gave up at 5.5 s. The
  // later RunFor(5.0) goes on to about 10.5 s, so the ad does arrive and must still not be shown.
  sim->SetOpenAdLoad(7.0, false);
  Launch();

  ASSERT_TRUE(RunUntil([&] { return log.Contains("Open Ads Load Timeout Or Failed"); }, 7.0));
  EXPECT_NEAR(Now(), CONSENT_SECONDS + 5.0, 0.1);
  EXPECT_FALSE(loadingComponent.lock()->IsOpenAdsLoading());
  RunFor(5.0);
  EXPECT_EQ(Calls("ShowOpenAppAds"), 0u);
}

TEST_F(FirstLoadingViewTest, TheAdsHelperAndTheFirstViewEventComeOnlyAfterTheConsentFlow) {
  RecordPreviousLaunch(3, true);
  Launch();
  // The two runs look at either side of the end of consent: 0.4 s here and 0.6 s after the next
  // one.
  RunFor(CONSENT_SECONDS - 0.1);
  EXPECT_TRUE(log.Contains("Load Consent Flow"));
  EXPECT_TRUE(log.Contains("Load Done Consent Flow")) << "written as the polling starts";
  EXPECT_FALSE(ServiceLocator::Instance().IsRegistered<quelmar::AdsHelper>());
  EXPECT_TRUE(Events("open_scene").empty());

  RunFor(0.2);
  EXPECT_TRUE(ServiceLocator::Instance().IsRegistered<quelmar::AdsHelper>());
  auto openScene = Events("open_scene");
  ASSERT_EQ(openScene.size(), 1u);
  EXPECT_EQ(openScene[0]["name"], "FirstView");
  // The record's 3 launches plus this one.
  EXPECT_EQ(ServiceLocator::Instance().Resolve<quelmar::AnalyticDataController>().OpenCount(), 4);
}

TEST_F(FirstLoadingViewTest, TheSlowFillRunsOnRealTime) {
  Launch();
  Eng().GetTime().SetTimeScale(0.0);  // game time stands still, and with it the consent flow
  RunFor(5.0);
  // Half the time on the curve gives 1 - 0.5 * 0.5 = 0.75 of the slow fill's 0.9, that is 0.675.
  // Consent cannot end while game time stands still, so no final fill interferes.
  EXPECT_NEAR(Fill(), 0.9f * (1.0f - 0.25f), 0.02f) << "half of the ten seconds, on an out-quad curve";
  EXPECT_FALSE(LoadingFinished());
}

TEST_F(FirstLoadingViewTest, EveryViewIsPlacedUnderMainAndRegisteredAndTheFirstAssetsArePreloaded) {
  RecordPreviousLaunch(3, true);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return LoadingFinished(); }, 3.0));
  // The sequence does not wait for all the views, so a few more frames let the remaining loads
  // finish.
  RunFrames(3);

  auto& views = ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>();
  // These are the names the views are registered under, not their catalogue addresses; the two
  // lists have to be kept in step by hand.
  for (const char* id : {"WelcomeView", "SelectModeView", "SelectPreviewItemView", "BombGameView", "GunGameView",
                         "TaserGameView", "HairClipperGameView"}) {
    engine::View* view = views.GetView(id);
    ASSERT_NE(view, nullptr) << id;
    EXPECT_EQ(view->Object().Parent(), mainObject.lock().get()) << id;
    EXPECT_TRUE(view->Object().ActiveSelf()) << id;
    EXPECT_EQ(view->Object().GetTransform().localScale, (engine::Vec3{1, 1, 1})) << id;
  }
  EXPECT_TRUE(log.Contains("[check] Start load Views"));

  using quelmar::AddressableLoader;
  using quelmar::AssetGroup;
  for (const auto& atlas :
       {quelmar::AtlasSpriteHelper::GunPreviewsPath, quelmar::AtlasSpriteHelper::BackgroundGunPopupPath}) {
    EXPECT_TRUE(AddressableLoader::IsLoaded(atlas)) << atlas;
  }
  EXPECT_TRUE(AddressableLoader::IsLoaded(quelmar::AtlasSpriteHelper::GunBackgroundAddress(10)));
  // Two atlases and one background are checked by address above; the count covers the rest.
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::UI_Common).size(), 15u) << "5 atlases and 10 backgrounds";
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::Font).size(), 4u);
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
}

TEST_F(FirstLoadingViewTest, WithTheLanguageSetupDoneTheWelcomeViewShowsAsTheLoadingViewBeginsToHide) {
  RecordPreviousLaunch(3, true);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return LoadingFinished(); }, 3.0));

  // The event comes right before the hide, and RunUntil looks between frames, so the hide has
  // already begun by now.
  ASSERT_TRUE(loadingView.lock()->IsHiding());
  ASSERT_NE(Welcome(), nullptr);
  EXPECT_TRUE(Welcome()->IsShowing());
  EXPECT_EQ(LanguagePopup(), nullptr);
  EXPECT_FALSE(sim->InterEnabled()) << "interstitials are off while the loading view hides";

  // Interstitials come back once the hide is over, which at 0.2 s fits well into this wait.
  ASSERT_TRUE(RunUntil([&] { return loadingView.lock()->IsHidden(); }, 0.5));
  EXPECT_TRUE(sim->InterEnabled());
  EXPECT_TRUE(sim->ResumeAdsEnabled());
}

TEST_F(FirstLoadingViewTest, BeforeTheLanguageSetupTheLanguagePopupComesFirstAndTheWelcomeViewAfterItHides) {
  // The same open count as in the test before, so the popup depends on the setup flag and not on
  // the number of launches.
  RecordPreviousLaunch(3, false);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return LoadingFinished(); }, 3.0));

  quelmar::CustomUIPopup* popup = LanguagePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_EQ(popup->CustomSortingOrder(), 3327);
  auto* languagePopup = popup->Object().GetComponent<quelmar::LocalizationPopup>();
  EXPECT_TRUE(languagePopup->IsMandatoryFirstLanguageFlow());
  // The first choice of a language is mandatory, so there is no way back out of the popup.
  EXPECT_FALSE(popup->Object().FindDescendant("backButtonButton")->ActiveSelf());
  EXPECT_TRUE(Welcome()->IsHidden());

  // Long enough for the loading view to be hidden and destroyed, which shows that the welcome view
  // waits for the choice and not for that view.
  RunFor(1.5);
  EXPECT_TRUE(Welcome()->IsHidden()) << "the welcome view waits for the language choice";
  EXPECT_TRUE(loadingView.expired() || loadingView.lock()->IsDestroyed())
      << "the loading view is destroyed a second after its hide began";

  // Taken before the taps, because the popup is destroyed after its hide and the plain pointer
  // must not be used then.
  std::weak_ptr<quelmar::CustomUIPopup> weakPopup = popup->WeakSelf<quelmar::CustomUIPopup>();
  // The first tap picks the language and the second confirms it; the popup's hide takes time after
  // that, so the welcome view is still hidden in the checks that follow.
  popup->Object().FindDescendant("vi")->GetComponent<engine::Button>()->Tap();
  popup->Object().FindDescendant("nextButton")->GetComponent<engine::Button>()->Tap();
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "vi");
  EXPECT_TRUE(ServiceLocator::Instance().Resolve<quelmar::AnalyticDataController>().FirstLanguageSetupCompleted());
  EXPECT_TRUE(Welcome()->IsHidden()) << "not while the popup is still hiding";

  ASSERT_TRUE(RunUntil([&] { return weakPopup.expired() || weakPopup.lock()->IsDestroyed(); }, 1.0));
  EXPECT_FALSE(Welcome()->IsHidden());
}

TEST_F(FirstLoadingViewTest, AFailedWelcomeViewLoadLeavesTheLoadingViewUpAndIsReportedAsUnobserved) {
  RecordPreviousLaunch(3, true);
  Launch(/*withWelcomeView=*/false);
  // Far longer than consent and the fill need, and no ad is asked for, so only the missing welcome
  // view can still hold the sequence.
  RunFor(8.0);

  ASSERT_FALSE(loadingView.expired());
  EXPECT_TRUE(loadingView.lock()->IsVisible());
  EXPECT_FALSE(LoadingFinished());
  EXPECT_TRUE(Events("loading").empty());
  auto failures = engine::UnobservedFailures::Take();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].message.find("Views/WelcomeView.prefab"), std::string::npos) << failures[0].message;
  // The loader writes this message in Vietnamese; the text must match it to the letter, key
  // included.
  EXPECT_TRUE(log.ContainsSubstring("Lỗi load asset với key 'Views/WelcomeView.prefab'"));
}

TEST_F(FirstLoadingViewTest, AFailedLoadOfAnotherViewDoesNotStopTheSequence) {
  RecordPreviousLaunch(3, true);
  withHairClipperView = false;
  Launch();
  ASSERT_TRUE(RunUntil([&] { return LoadingFinished(); }, 3.0));
  EXPECT_EQ(ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>().GetView("HairClipperGameView"),
            nullptr);
  EXPECT_NE(ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>().GetView("GunGameView"), nullptr);
  // Just the welcome view is needed to go on. The failure of this load shows up here because
  // nobody waits for its result.
  EXPECT_EQ(engine::UnobservedFailures::Take().size(), 1u) << "the forgotten load's failure is reported";
}

TEST_F(FirstLoadingViewTest, ALoadingViewDestroyedMidSequenceTakesTheSequenceWithIt) {
  ASSERT_EQ(sim->SetRemoteValue("show_open_ads", true), "");
  RecordPreviousLaunch(3, true);
  sim->SetOpenAdLoad(2.0, false);
  Launch();
  // Stops at about 1.0 s, with the ad requested and not yet loaded, so the sequence is in the
  // middle of its wait.
  RunFor(CONSENT_SECONDS + 0.5);
  ASSERT_FALSE(LoadingFinished());
  loadingView.lock()->Object().Destroy();
  // Goes on to about 6 s, past the ad's arrival at 2.5 s and the end of the wait at 5.5 s, the two
  // moments at which the sequence would have resumed.
  RunFor(5.0);
  EXPECT_EQ(Calls("ShowOpenAppAds"), 0u) << "nothing resumes into the destroyed component";
  EXPECT_TRUE(Events("loading").empty());
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
}

}  // namespace

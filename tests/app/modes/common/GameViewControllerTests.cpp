// The game-view base: opening an item (record, spawn, mini loading), the show and hide bookkeeping, the
// in-game ads and their re-show, and the back button with its tap guard and interstitial gate.

#include "app/modes/common/GameViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/GameViewInitializers.h"
#include "app/modes/common/ShowAdsInGameView.h"
#include "app/modes/common/ToyController.h"
#include "app/modes/common/UseGunEvent.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/views/BombGameUIView.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/GunGameUIView.h"
#include "engine/assets/SoundClip.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/messaging/EventRouter.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::GameViewController;
using quelmar::ModeType;
using quelmar::SoundType;

// An item controller that counts what it was given.
class TestToy : public quelmar::ToyController {
 public:
  // The base Init still runs, so the record can be read back through GetSoundConfig, and the count
  // tells a single hand-over from a repeated one.
  void Init(const quelmar::SoundConfig& soundConfig) override {
    ToyController::Init(soundConfig);
    ++inits;
  }
  int inits = 0;
};

// A game view as the gun and bomb views build on the base: its mode, the address of its visual, and
// hooks that note what the base had done when they ran.
class TestGameViewController : public GameViewController {
 public:
  // Mode() reads this field at call time, so a test can change the mode after the controller has
  // been built and woken.
  ModeType mode = ModeType::Gun;
  std::vector<std::string> hooks;

  ModeType Mode() const override { return mode; }
  // Ids count from 0 and addresses from 1, so a record with id 2 loads "Test/Toy 3".
  std::string PathLoadVisual() const override { return "Test/Toy " + std::to_string(SoundConfig.id + 1); }

 protected:
  void OnShowGameView() override {
    // The flag is read while the hook runs, so the stored text shows whether the base had already
    // entered the game by then.
    hooks.push_back(std::string("show, in game ") + (quelmar::GameSingleton::Instance().InGameView ? "yes" : "no"));
  }
  void OnHideGameView() override {
    // An expired reference here means the base let go of the toy before it called the hook; a
    // later check from the test could not tell the order.
    hooks.push_back(std::string("hide, toy ") + (ToyController.expired() ? "gone" : "kept"));
  }
};

// Holds a woken gun view beside the item list and ten loadable visuals. The raw pointers do not
// own their objects, so a test that destroys a view must not use its pointer afterwards.
class GameViewTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    preview = &AddPreview();
    list = preview->Object().GetComponent<quelmar::PreviewSelectItemViewController>();
    ASSERT_NE(list, nullptr);
    for (int number = 1; number <= 10; ++number) {
      catalogue->RegisterTemplate("Test/Toy " + std::to_string(number),
                                  [](engine::SceneObject& root) { root.AddComponent<TestToy>(); });
    }
    // Id 10 leads to this address, so the load itself succeeds and the failure comes from the
    // missing controller.
    catalogue->RegisterTemplate("Test/Toy 11", [](engine::SceneObject&) {});  // a visual without a controller

    // The analytics controller has to finish starting before a view opens, because the tests read
    // its play count and first gameplay flag.
    auto start = quelmar::ServiceLocator::Instance().Resolve<quelmar::AnalyticDataController>().Start();
    RunFrames(2);
    ASSERT_TRUE(start.IsCompleted());

    _useGun = engine::BroadcastChannel::Subscribe<quelmar::UseGunEvent>(
        [this](const quelmar::UseGunEvent& event) { useGunEvents.push_back(event); });
    controller = &AddGameView(ModeType::Gun);
    view = controller->ViewRef.lock().get();
    ASSERT_NE(view, nullptr);
    RunFrames(1);
    // Setup may have made calls and log lines of its own. Clearing both last lets the tests expect
    // exact counts, such as one ShowBanner after one show.
    sim->ClearRecords();
    log.Clear();
  }

  // A game view built asleep, registered under its id and woken, as the loading sequence does.
  TestGameViewController& AddGameView(ModeType mode) {
    auto& object = engine::SceneObject::Create(mode == ModeType::Bomb ? "BombGameView" : "GunGameView");
    // The object sleeps until the mode, the button and the registration are in place, so nothing
    // that runs on waking can find them missing.
    object.SetActive(false);
    engine::View* gameView = nullptr;
    if (mode == ModeType::Bomb) {
      gameView = &object.AddComponent<quelmar::BombGameUIView>();
    } else {
      gameView = &object.AddComponent<quelmar::GunGameUIView>();
    }
    auto& button = engine::SceneObject::Create("backButton", &object).AddComponent<engine::Button>();
    auto& added = object.AddComponent<TestGameViewController>();
    added.mode = mode;
    added.backButton = button.WeakSelf<engine::Button>();
    // The id is reached through BaseCustomUIView because gameView is held as a plain engine::View,
    // which lets both branches share this line.
    views->ViewRegister(std::string(dynamic_cast<quelmar::BaseCustomUIView*>(gameView)->ViewId()), *gameView);
    object.SetActive(true);
    return added;
  }

  // What the item list does for a tile: Init with the record, then show.
  void Open(std::int32_t id, SoundType type = SoundType::GUN) {
    quelmar::SoundConfig config;
    config.id = id;
    config.type = type;
    // Init comes before Show so the view already has its record when showing starts the spawn. No
    // frame runs here, which lets a test look at the state before the visual arrives.
    controller->Init(config);
    view->Show();
  }
  void OpenAndSettle(std::int32_t id) {
    Open(id);
    // Half a second covers the wait for the next frame and the load of the visual at the default
    // latency.
    RunFor(0.5);
  }
  void TapBack() { controller->backButton.lock()->Tap(); }

  bool MiniLoadingUp() const {
    quelmar::CustomUIPopup* popup = views->MiniLoadingPopup();
    // Either state counts as up, so a popup that is still animating is not taken for a closed one.
    // A popup that does not exist counts as down.
    return popup != nullptr && (popup->IsShowing() || popup->IsVisible());
  }
  TestToy* Toy() const {
    auto toy = controller->ToyController.lock();
    // The result is null both when the controller holds no toy and when the toy is of another
    // type.
    return dynamic_cast<TestToy*>(toy.get());
  }
  quelmar::AnalyticDataController& Analytics() {
    return quelmar::ServiceLocator::Instance().Resolve<quelmar::AnalyticDataController>();
  }
  std::size_t ErrorLines() const {
    return static_cast<std::size_t>(std::count_if(log.Records().begin(), log.Records().end(), [](const auto& record) {
      return record.level == engine::LogLevel::Error;
    }));
  }

  engine::View* preview = nullptr;
  quelmar::PreviewSelectItemViewController* list = nullptr;
  TestGameViewController* controller = nullptr;
  engine::View* view = nullptr;
  std::vector<quelmar::UseGunEvent> useGunEvents;

 private:
  // Kept as a member so that the subscription outlives SetUp and events are still collected while
  // the test body runs.
  engine::Subscription _useGun;
};

// --- Opening ----------------------------------------------------------------------------------------------

TEST_F(GameViewTest, ATapOnAGunTileOpensTheViewAndTheVisualArrivesOnTheNextFramesWithTheRecord) {
  list->SetMode(ModeType::Gun);
  ShowAndSettle(*preview);
  Tap(*preview, "Item3");

  // The third tile carries id 2, and the same id has to turn up in the record, in the event and
  // later in the spawned toy.
  EXPECT_EQ(controller->SoundConfig.id, 2);
  EXPECT_EQ(controller->SoundConfig.type, SoundType::GUN);
  ASSERT_EQ(useGunEvents.size(), 1u);
  EXPECT_EQ(useGunEvents[0].type, SoundType::GUN);
  EXPECT_EQ(useGunEvents[0].id, 2);
  EXPECT_TRUE(view->IsShowing());
  EXPECT_TRUE(root->InGameView);
  EXPECT_TRUE(MiniLoadingUp());
  EXPECT_EQ(Toy(), nullptr) << "the spawn starts only on the next frame";

  RunFor(0.5);
  TestToy* toy = Toy();
  ASSERT_NE(toy, nullptr);
  // The spawned object is named after the last part of its address, "Toy 3" from "Test/Toy 3".
  EXPECT_EQ(toy->Object().Name(), "Toy 3");
  EXPECT_EQ(toy->inits, 1);
  EXPECT_EQ(toy->GetSoundConfig().id, 2);
  EXPECT_EQ(toy->GetSoundConfig().type, SoundType::GUN);
  EXPECT_FALSE(MiniLoadingUp());
  const auto linked = view->Object().LinkedObjects();
  EXPECT_NE(std::find(linked.begin(), linked.end(), toy->Object().shared_from_this()), linked.end())
      << "scripts reach the visual through the view";
}

// Calls the registered opening step directly instead of tapping a tile. The id 4 of the cell data
// must reach the record, and the bomb mode must become the BOMB sound type.
TEST_F(GameViewTest, TheBombStepOpensItsViewWithABombRecord) {
  TestGameViewController& bomb = AddGameView(ModeType::Bomb);
  RunFrames(1);
  const auto* step = quelmar::GameViewInitializers::Find(ModeType::Bomb);
  ASSERT_NE(step, nullptr);
  (*step)(*bomb.ViewRef.lock(), quelmar::SelectItemCellData{4, ModeType::Bomb, 4});
  EXPECT_EQ(bomb.SoundConfig.id, 4);
  EXPECT_EQ(bomb.SoundConfig.type, SoundType::BOMB);
  ASSERT_EQ(useGunEvents.size(), 1u);
  EXPECT_EQ(useGunEvents[0].type, SoundType::BOMB);
}

TEST_F(GameViewTest, AnOpeningStepOnAViewWithoutAGameViewControllerLogsAndDoesNothing) {
  // This view is active and complete apart from the controller, so the step gets as far as looking
  // for one and must stop before it publishes a use event.
  auto& object = engine::SceneObject::Create("GunGameView");
  auto& bare = object.AddComponent<quelmar::GunGameUIView>();
  RunFrames(1);
  (*quelmar::GameViewInitializers::Find(ModeType::Gun))(bare, quelmar::SelectItemCellData{0, ModeType::Gun, 0});
  EXPECT_TRUE(useGunEvents.empty());
  EXPECT_TRUE(log.ContainsSubstring("has no GameViewController"));
  EXPECT_EQ(ErrorLines(), 1u);
}

// One way for a spawn to fail: the id that picks the visual, and a part of the log line that tells
// this failure from the other.
struct SpawnFailure {
  const char* name;
  std::int32_t id;  // the visual "Test/Toy {id + 1}"
  const char* logged;
};

class GameViewSpawnFailureTest : public GameViewTest, public ::testing::WithParamInterface<SpawnFailure> {};

// After a failed spawn the popup remains, since it is taken down only when a toy arrives. The
// failure must end in the log and not escape as an unobserved one.
TEST_P(GameViewSpawnFailureTest, IsLoggedAndLeavesTheMiniLoadingUpAndNoController) {
  OpenAndSettle(GetParam().id);
  EXPECT_EQ(controller->ToyController.lock(), nullptr);
  EXPECT_TRUE(MiniLoadingUp());
  EXPECT_TRUE(log.ContainsSubstring(GetParam().logged)) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(engine::UnobservedFailures::Take().empty()) << "the spawn catches its own failure";
}

// Id 41 asks for "Test/Toy 42", which is not registered, while id 10 asks for "Test/Toy 11", which
// loads but carries no controller.
INSTANTIATE_TEST_SUITE_P(Cases, GameViewSpawnFailureTest,
                         ::testing::Values(SpawnFailure{"NoSuchVisual", 41, "SpawnToy 'Test/Toy 42'"},
                                           SpawnFailure{"NoController", 10, "'Test/Toy 11' has no ToyController"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameViewTest, AViewDestroyedBeforeTheSpawnFrameSpawnsNothing) {
  Open(0);
  // No frame has run since Open, so the spawn is still waiting to start. The later frames must
  // notice that the view is gone and end quietly, without a log line.
  view->Object().Destroy();
  RunFor(0.5);
  EXPECT_EQ(Eng().Scenes().FindObjectOfType<TestToy>(true), nullptr);
  EXPECT_FALSE(log.ContainsSubstring("SpawnToy"));
  EXPECT_TRUE(engine::UnobservedFailures::Take().empty());
}

TEST_F(GameViewTest, AViewDestroyedWhileTheVisualLoadsTakesTheVisualWithIt) {
  // A load of six frames is still under way after the three frames below, so the view goes away in
  // the middle of it. The half second afterwards lets the load run out and would reveal a stray
  // toy.
  catalogue->SetLoadLatencyFrames(6);
  Open(0);
  RunFrames(3);  // the spawn has started and waits for the visual
  view->Object().Destroy();
  RunFor(0.5);
  EXPECT_EQ(Eng().Scenes().FindObjectOfType<TestToy>(true), nullptr);
  EXPECT_TRUE(engine::UnobservedFailures::Take().empty());
}

// --- Show and hide ----------------------------------------------------------------------------------------

TEST_F(GameViewTest, EveryShowCountsOnePlayAndTheFirstSetsTheFirstGameplayFlag) {
  // The flag must start out false, otherwise the check after the first show would prove nothing.
  ASSERT_FALSE(Analytics().IsPassFirstGameplay());
  const std::int32_t before = Analytics().CountPlayGame();
  OpenAndSettle(0);
  EXPECT_EQ(Analytics().CountPlayGame(), before + 1);
  EXPECT_TRUE(Analytics().IsPassFirstGameplay());

  view->Hide();
  RunFor(0.5);
  EXPECT_EQ(Analytics().CountPlayGame(), before + 1) << "hiding counts nothing";
  OpenAndSettle(1);
  EXPECT_EQ(Analytics().CountPlayGame(), before + 2);
  EXPECT_TRUE(Analytics().IsPassFirstGameplay());
}

TEST_F(GameViewTest, APlayCountAtItsLimitStaysThere) {
  // One more play would overflow a 32-bit count, so the count has to stop at the maximum instead
  // of wrapping to a negative number.
  Analytics().SetCountPlayGame(std::numeric_limits<std::int32_t>::max());
  OpenAndSettle(0);
  EXPECT_EQ(Analytics().CountPlayGame(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(GameViewTest, ShowingPutsUpTheBannerAndTheInGameNativeAd) {
  Open(0);
  // No frame has run since Show, so both ads must have been asked for within the call itself.
  EXPECT_EQ(Calls("ShowBanner"), 1u);
  EXPECT_EQ(Calls("ShowNativeAdVerySmall"), 1u) << "native_ingame is 1 by default";
}

TEST_F(GameViewTest, ShowAdsInGameViewReShowsTheAdsOnlyWhileTheViewIsShown) {
  // The view exists but has not been shown yet, so its controller must ignore the event.
  engine::BroadcastChannel::Publish(quelmar::ShowAdsInGameView{});
  EXPECT_EQ(Calls("ShowBanner"), 0u);

  OpenAndSettle(0);
  // The counts are taken after the opening, so the checks measure just what the published event
  // adds.
  const auto banners = Calls("ShowBanner");
  const auto natives = Calls("ShowNativeAdVerySmall");
  engine::BroadcastChannel::Publish(quelmar::ShowAdsInGameView{});
  EXPECT_EQ(Calls("ShowBanner"), banners + 1);
  EXPECT_EQ(Calls("ShowNativeAdVerySmall"), natives + 1);

  view->Hide();
  RunFor(0.5);
  const auto afterHide = Calls("ShowBanner");
  engine::BroadcastChannel::Publish(quelmar::ShowAdsInGameView{});
  EXPECT_EQ(Calls("ShowBanner"), afterHide);
}

TEST_F(GameViewTest, AReopenedViewShowsTheBannerAgainWhenAFullScreenAdCloses) {
  OpenAndSettle(0);
  view->Hide();
  RunFor(0.5);
  // Setting the value to true and back to false plays the opening and closing of a full-screen ad.
  // The one banner call counted below comes from the first show.
  root->IsShowingFullScreen.SetValue(true);
  root->IsShowingFullScreen.SetValue(false);
  EXPECT_EQ(Calls("ShowBanner"), 1u) << "a hidden view asks for no banner";

  OpenAndSettle(1);
  // After the second opening the view must react to the ad again, exactly once. A listener left
  // over from the first show would make it two calls.
  const auto banners = Calls("ShowBanner");
  root->IsShowingFullScreen.SetValue(true);
  EXPECT_EQ(Calls("ShowBanner"), banners) << "nothing while the full-screen ad is up";
  root->IsShowingFullScreen.SetValue(false);
  EXPECT_EQ(Calls("ShowBanner"), banners + 1);
}

TEST_F(GameViewTest, HidingReleasesTheVisualHidesTheBannerStopsTheEffectsAndLeavesTheGame) {
  OpenAndSettle(0);
  std::weak_ptr<engine::SceneObject> visual = Toy()->Object().Weak();
  auto clip = std::make_shared<engine::SoundClip>("Test/Shot.wav", "Shot", "shot.wav", 5.0);
  // A loop does not end by itself, so if it is silent after Hide, then Hide stopped it.
  const auto shot = engine::SoundManager::Instance().PlayLoop(clip);
  ASSERT_TRUE(engine::SoundManager::Instance().IsPlaying(shot));
  view->Hide();
  EXPECT_FALSE(engine::SoundManager::Instance().IsPlaying(shot));
  EXPECT_FALSE(root->InGameView);
  EXPECT_EQ(controller->ToyController.lock(), nullptr);
  EXPECT_EQ(Calls("HideAllBannerAds"), 1u);
  // The checks above hold within the Hide call, but the visual itself may take until the next
  // frame to be destroyed.
  RunFrames(1);
  EXPECT_TRUE(visual.expired());
}

TEST_F(GameViewTest, DerivedHandlersRunAfterTheBaseSteps) {
  OpenAndSettle(0);
  view->Hide();
  EXPECT_EQ(controller->hooks, (std::vector<std::string>{"show, in game yes", "hide, toy gone"}));
}

TEST_F(GameViewTest, AControllerWithoutAViewStaysInert) {
  auto& object = engine::SceneObject::Create("Loose");
  // The object has a controller and a back button but no view component, so the controller wakes
  // with an empty ViewRef and its button must do nothing.
  object.SetActive(false);
  auto& button = engine::SceneObject::Create("backButton", &object).AddComponent<engine::Button>();
  auto& loose = object.AddComponent<TestGameViewController>();
  loose.backButton = button.WeakSelf<engine::Button>();
  object.SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(loose.ViewRef.expired());
  button.Tap();
  EXPECT_EQ(Events("open_category").size(), 0u);
  EXPECT_TRUE(preview->IsHidden());
}

// --- Back -------------------------------------------------------------------------------------------------

TEST_F(GameViewTest, TwoBackTapsWithinTheTapLockLeaveOnce) {
  // With the interstitial off a tap leaves directly, so only the tap lock can hold an event back.
  ASSERT_EQ(sim->SetRemoteValue("inter_ingame_category", false), "");
  OpenAndSettle(0);
  TapBack();
  TapBack();
  EXPECT_EQ(Events("open_category").size(), 1u);
  RunFor(0.2);
  TapBack();
  EXPECT_EQ(Events("open_category").size(), 1u) << "still within 0.35 s";
  // This makes 0.4 s since the first tap but only 0.2 s since the refused one. The next tap
  // counts, which shows that a refused tap does not start the lock again.
  RunFor(0.2);
  TapBack();
  EXPECT_EQ(Events("open_category").size(), 2u) << "the lock is over";
}

TEST_F(GameViewTest, WithoutTheInGameInterstitialBackLeavesAtOnce) {
  ASSERT_EQ(sim->SetRemoteValue("inter_ingame_category", false), "");
  OpenAndSettle(0);
  TapBack();
  // Checked without running a frame: the game view is already on its way out and the item list on
  // its way in when the tap returns.
  EXPECT_TRUE(view->IsHiding());
  EXPECT_TRUE(preview->IsShowing());
  EXPECT_EQ(Calls("ShowInterAds"), 0u);
}

TEST_F(GameViewTest, WithTheInGameInterstitialBackLeavesOnlyOnceItIsClosed) {
  ASSERT_EQ(sim->SetRemoteValue("inter_ingame_category", true), "");
  OpenAndSettle(0);
  TapBack();
  RunFor(1.0);
  ASSERT_EQ(Calls("ShowInterAds"), 1u);
  EXPECT_EQ(sim->RecordsNamed("ShowInterAds")[0].args.dump().find("9999") != std::string::npos, true);
  ASSERT_EQ(sim->Screen().fullScreen, quelmar::SimulatedFullScreenAd::Interstitial);
  // While the ad is up, the game view stays and the item list remains hidden. Leaving is tied to
  // the closing of the ad, not to the tap.
  EXPECT_TRUE(view->IsVisible());
  EXPECT_TRUE(preview->IsHidden());

  ASSERT_TRUE(sim->CloseAd());
  RunFrames(2);
  EXPECT_FALSE(view->IsVisible());
  EXPECT_TRUE(preview->IsShowing() || preview->IsVisible());
}

TEST_F(GameViewTest, BackWithoutTheItemListStaysInTheGame) {
  ASSERT_EQ(sim->SetRemoteValue("inter_ingame_category", false), "");
  OpenAndSettle(0);
  // With the item list gone there is nowhere to go back to. The view must stay rather than leave
  // the player with an empty screen.
  preview->Object().Destroy();
  RunFrames(1);
  TapBack();
  EXPECT_TRUE(view->IsVisible());
  EXPECT_TRUE(log.ContainsSubstring("'SelectPreviewItemView' or its item list is not registered"));
}

class GameViewBackModeTest : public GameViewTest, public ::testing::WithParamInterface<ModeType> {};

TEST_P(GameViewBackModeTest, LeavingShowsTheItemListOfTheViewsOwnMode) {
  ASSERT_EQ(sim->SetRemoteValue("inter_ingame_category", false), "");
  // Starting from a mode that neither case uses makes sure the list below was really switched by
  // the back button.
  list->SetMode(ModeType::StunGun);  // the list last showed another mode
  // Only the reported mode changes here; the view remains the gun view from SetUp. The list must
  // therefore follow Mode() and not the type of the view.
  controller->mode = GetParam();
  OpenAndSettle(0);
  TapBack();
  ASSERT_TRUE(list->Data().has_value());
  EXPECT_EQ(list->Data()->front().Type, GetParam());
  EXPECT_TRUE(preview->IsShowing());
}

INSTANTIATE_TEST_SUITE_P(Modes, GameViewBackModeTest, ::testing::Values(ModeType::Gun, ModeType::Bomb),
                         [](const auto& info) { return info.param == ModeType::Gun ? "Gun" : "Bomb"; });

}  // namespace

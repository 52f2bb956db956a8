// The item list view: its tiles for a mode, the game view a tap opens, the back button and the native ad.

#include "app/home/PreviewSelectItemViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/GameViewInitializers.h"
#include "app/home/PreviewSelectItem.h"
#include "app/views/BombGameUIView.h"
#include "engine/messaging/EventRouter.h"
#include "engine/ui/RecyclingList.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::ModeType;
using quelmar::PreviewSelectItemViewController;
using quelmar::SelectItemCellData;

// Puts the home screen and the item list side by side, as the list's back button needs a
// registered home view to return to. Both start hidden, and a test opens the list itself once its
// remote values are set.
class PreviewListTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    home = &AddHome();
    preview = &AddPreview();
    controller = preview->Object().GetComponent<PreviewSelectItemViewController>();
    ASSERT_NE(controller, nullptr);
    RunFrames(1);
  }

  // What the home screen does: set the mode, then show the list.
  void Open(ModeType mode) {
    // The mode has to be set first, because the list fills its tiles for the current mode as it
    // shows.
    controller->SetMode(mode);
    ShowAndSettle(*preview);
  }
  engine::RecyclingList& List() { return *controller->scroller.lock(); }
  std::string CaptionOf(const std::string& tileName) {
    auto* tile = Child(*preview, tileName).GetComponent<quelmar::PreviewSelectItem>();
    return tile->nameText.lock()->text;
  }
  float ListHeight() { return engine::RectTransform::Of(List().Object())->sizeBeyondAnchors.y; }

  engine::View* home = nullptr;
  engine::View* preview = nullptr;
  PreviewSelectItemViewController* controller = nullptr;
};

// What one mode should show. The analytics name differs from the title, as in "Taser" against
// "Stun Gun". It also serves as the test's name suffix, so it must be unique and free of spaces.
struct ModeCase {
  ModeType mode;
  std::string categoryName;
  std::string title;
  std::string firstCaption;
};

class PreviewListModeTest : public PreviewListTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PreviewListModeTest, ListsTheModesTenItemsNumberedOneToTenUnderItsTitle) {
  const ModeCase& c = GetParam();
  Open(c.mode);

  ASSERT_TRUE(controller->Data().has_value());
  ASSERT_EQ(controller->Data()->size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ((*controller->Data())[static_cast<std::size_t>(i)], (SelectItemCellData{i, c.mode, i}));
  // Rows hold two items here, so ten items make five cells.
  EXPECT_EQ(controller->TotalCellCount(), 5);
  EXPECT_EQ(List().NumberOfCells(), 5);
  EXPECT_EQ(Events("open_category").size(), 1u);
  // Events returns each payload as dumped JSON text, so the match includes the quotes and has no
  // space after the colon.
  EXPECT_NE(Events("open_category")[0].find("\"Category_name\":\"" + c.categoryName + "\""), std::string::npos);
  EXPECT_EQ(controller->title.lock()->Translation(), c.title);

  EXPECT_EQ(CaptionOf("Item1"), c.firstCaption + " 1");
  // The second row, with data indices 2 and 3, holds the tiles "Item3" and "Item4".
  ASSERT_NE(preview->Object().FindDescendant("Cell 2 to 3", false), nullptr);
  EXPECT_EQ(CaptionOf("Item4"), c.firstCaption + " 4");
  // The last row comes into view at the end of the list.
  List().SetNormalizedScrollPosition(1.0f);
  EXPECT_EQ(CaptionOf("Item10"), c.firstCaption + " 10");
}

INSTANTIATE_TEST_SUITE_P(Modes, PreviewListModeTest,
                         ::testing::Values(ModeCase{ModeType::StunGun, "Taser", "Stun Gun", "Stun Gun"},
                                           ModeCase{ModeType::Gun, "Gun", "Real Gun", "Real Gun"},
                                           ModeCase{ModeType::Bomb, "Bomb", "Time Bomb", "Time Bomb"},
                                           ModeCase{ModeType::HairClipper, "Clipper", "Hair Clipper", "Hair Clipper"}),
                         [](const auto& info) { return info.param.categoryName; });

TEST_F(PreviewListTest, SettingAnotherModeRefillsTheTilesWhenTheListShowsAgain) {
  Open(ModeType::Gun);
  // The list is hidden completely before it is opened again, so the refill comes from a new show
  // and not from SetMode alone.
  preview->Hide();
  RunFor(0.5);
  Open(ModeType::Bomb);
  EXPECT_EQ(CaptionOf("Item2"), "Time Bomb 2");
  EXPECT_EQ(List().ScrollPosition(), 0.0f);
}

// A stand-in game view: the bomb view of the bomb mode, made ready by a registered step.
class PreviewOpenGameTest : public PreviewListTest {
 protected:
  void SetUp() override {
    PreviewListTest::SetUp();
    auto& object = engine::SceneObject::Create("BombGameView");
    bombView = &object.AddComponent<quelmar::BombGameUIView>();
    // Only the bomb mode gets a view. Gun is left without one, which the test of an unregistered
    // view relies on.
    views->ViewRegister("BombGameView", *bombView);
    quelmar::GameViewInitializers::Register(ModeType::Bomb, [this](engine::View& view, const SelectItemCellData& item) {
      // Both states are copied at the moment of the call, since the views move on as soon as the
      // step returns. They are what proves the order.
      steps.push_back({&view, item, view.State(), preview->State()});
    });
  }

  struct Step {
    engine::View* view;
    SelectItemCellData item;
    engine::ViewState gameViewState;
    engine::ViewState previewState;
  };
  std::vector<Step> steps;
  quelmar::BombGameUIView* bombView = nullptr;
};

// The tile's number and the item's index differ by one: "Item4" carries index 3, and the analytics
// name counts from 1 again, giving "Bomb_4".
TEST_F(PreviewOpenGameTest, TheFourthBombTileOpensTheBombViewReadyForItemThreeAfterHidingTheList) {
  Open(ModeType::Bomb);
  RunFor(0.4);
  Tap(*preview, "Item4");

  // No frame runs after the tap, so hiding the list, calling the step and showing the game view
  // all happen within it.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].view, bombView);
  EXPECT_EQ(steps[0].item, (SelectItemCellData{3, ModeType::Bomb, 3}));
  // The list had begun to hide and the game view was not yet showing when the step ran.
  EXPECT_EQ(steps[0].previewState, engine::ViewState::Hiding);
  EXPECT_EQ(steps[0].gameViewState, engine::ViewState::Hidden);
  EXPECT_TRUE(bombView->IsShowing());
  ASSERT_EQ(Events("play_content").size(), 1u);
  EXPECT_NE(Events("play_content")[0].find("\"Content_name\":\"Bomb_4\""), std::string::npos);
}

TEST_F(PreviewOpenGameTest, AGameViewThatIsNotRegisteredLeavesTheListHiddenAndShowsNothing) {
  Open(ModeType::Gun);
  RunFor(0.4);
  Tap(*preview, "Item2");

  // The list hides and the event is logged before the missing view is noticed, so both happen
  // although no game opens.
  EXPECT_TRUE(preview->IsHiding());
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(bombView->IsHidden());
  EXPECT_NE(Events("play_content")[0].find("\"Content_name\":\"Gun_2\""), std::string::npos);
  std::vector<std::string> errors;  // the fixture's catalogue has no fonts: their load errors are not ours
  for (const auto& record : log.Records()) {
    if (record.level == engine::LogLevel::Error && record.text.find("GunGameView") != std::string::npos) {
      errors.push_back(record.text);
    }
  }
  // Fatal, because errors[0] is read next. The message prints what was found.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("Cannot open Gun item 2: the game view 'GunGameView' is not registered"), std::string::npos)
      << errors[0];
}

TEST_F(PreviewOpenGameTest, AGameViewWithoutItsItemStepIsNotShownEmpty) {
  // Replaces the fixture's step with an empty one. The bomb view itself stays registered, so only
  // the missing step can keep it from showing.
  quelmar::GameViewInitializers::Register(ModeType::Bomb, nullptr);
  Open(ModeType::Bomb);
  RunFor(0.4);
  Tap(*preview, "Item1");

  EXPECT_TRUE(bombView->IsHidden());
  EXPECT_TRUE(log.ContainsSubstring("has no item step registered"));
}

TEST_F(PreviewOpenGameTest, TileTapsAreHeardOnlyWhileTheListIsShown) {
  Open(ModeType::Bomb);
  preview->Hide();
  RunFor(0.5);
  // Published straight on the router, as the in-game strip does when one of its tiles is tapped.
  // If the hidden list still listened, such a tap would run the step and log a second opening.
  engine::EventRouter::Default().Publish(quelmar::ClickToItemEvent{{0, ModeType::Bomb, 0}});
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(Events("play_content").empty());
}

// One value of the remote setting and its effect on the list's height. Values 1 and 3 ask for the
// same layout, 0, and so shorten the list by the same 180, while value 2 asks for layout 2 and
// takes 720.
struct NativeCase {
  const char* name;
  int nativeCategory;
  int askedLayout;       // -1: no layout is asked for
  float expectedHeight;  // the template's 2152 when unchanged
};

class PreviewNativeAdTest : public PreviewListTest, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(PreviewNativeAdTest, RequestsTheCategoryAdAndShortensTheListForItsLayout) {
  const NativeCase& c = GetParam();
  // Set before the list opens, because showing the list is what reads the value and requests the
  // ad.
  ASSERT_EQ(sim->SetRemoteValue("native_category", c.nativeCategory), "");
  Open(ModeType::Gun);

  // The fixture cleared the records at the end of its set-up, so requests made while starting the
  // app are not counted.
  auto asked = sim->RecordsNamed("GetNativeAdLayoutHeightPx");
  if (c.askedLayout < 0) {
    EXPECT_TRUE(asked.empty());
  } else {
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args.at("adType"), c.askedLayout);
  }
  EXPECT_FLOAT_EQ(ListHeight(), c.expectedHeight);
  EXPECT_EQ(ads->AdNativeTypeShow(), c.nativeCategory);

  // Hiding gives the ad back and leaves the list as it is.
  preview->Hide();
  // Checked without running a frame: the ad is given back as the list begins to hide, not when its
  // animation ends.
  EXPECT_EQ(ads->AdNativeTypeShow(), 0);
  EXPECT_FALSE(sim->Screen().nativeVerySmall || sim->Screen().nativeMedium);
  EXPECT_FLOAT_EQ(ListHeight(), c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreviewNativeAdTest,
                         ::testing::Values(NativeCase{"None", 0, -1, 2340.0f - 188.0f},
                                           // 2340 - 188 - 180 (the small layout).
                                           NativeCase{"VerySmall", 1, 0, 1972.0f},
                                           // 2340 - 188 - 720 (the medium layout).
                                           NativeCase{"Medium", 2, 2, 1432.0f},
                                           NativeCase{"Collapsible", 3, 0, 1972.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewListTest, TheCategoryAdComesBackAfterAFullScreenAd) {
  Open(ModeType::StunGun);
  // Opening the list has already shown the ad, so the test compares with this count instead of
  // expecting one call.
  const auto before = sim->RecordsNamed("ShowNativeAdVerySmall").size();
  root->IsShowingFullScreen.SetValue(true);
  // The flag going back to false stands for the full-screen ad closing, and that change alone must
  // show the category ad once more.
  root->IsShowingFullScreen.SetValue(false);
  EXPECT_EQ(sim->RecordsNamed("ShowNativeAdVerySmall").size(), before + 1);
}

TEST_F(PreviewListTest, WithoutTheBackInterstitialTheBackButtonReturnsHomeAtOnce) {
  ASSERT_EQ(sim->SetRemoteValue("inter_home", false), "");
  Open(ModeType::Gun);
  Tap(*preview, "backButton");
  // With no ad in between, the tap itself starts both animations, so no frame is needed before the
  // checks.
  EXPECT_TRUE(preview->IsHiding());
  EXPECT_TRUE(home->IsShowing());
  EXPECT_TRUE(sim->RecordsNamed("ShowInterAds").empty());
}

TEST_F(PreviewListTest, WithTheBackInterstitialHomeShowsOnlyOnceItIsClosed) {
  ASSERT_EQ(sim->SetRemoteValue("inter_home", true), "");
  Open(ModeType::Gun);
  Tap(*preview, "backButton");
  // Gives the interstitial time to open. Until it is closed the list stays up beneath it and home
  // stays hidden.
  RunFor(1.0);
  ASSERT_EQ(sim->Screen().fullScreen, quelmar::SimulatedFullScreenAd::Interstitial);
  EXPECT_TRUE(preview->IsVisible());
  EXPECT_TRUE(home->IsHidden());

  ASSERT_TRUE(sim->CloseAd());
  // The close is reported through the callback receiver, so frames have to run before the app
  // reacts. Home may then be at either stage of its show animation.
  RunFrames(2);
  EXPECT_FALSE(preview->IsVisible());
  EXPECT_TRUE(home->IsShowing() || home->IsVisible());
}

TEST_F(PreviewListTest, TheBackButtonDoesNothingWhenTheHomeScreenIsMissing) {
  ASSERT_EQ(sim->SetRemoteValue("inter_home", false), "");
  // The interstitial is off and home is gone for good after the next frame, so the missing view is
  // the only thing that can stop the return.
  home->Object().Destroy();
  RunFrames(1);
  Open(ModeType::Gun);
  Tap(*preview, "backButton");
  // The list must not hide when there is nothing to show in its place, or the screen would be left
  // empty.
  EXPECT_TRUE(preview->IsVisible());
}

}  // namespace

// The home screen: which list a tile opens and when, and its native ad with the tile area's height.

#include "app/home/SelectModeViewController.h"

#include <gtest/gtest.h>

#include <string>

#include "app/home/ClickToModeItemEvent.h"
#include "app/home/ModeCellItem.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "engine/messaging/BroadcastChannel.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::ModeType;

// Gives the home tests a home view and an item list view in one scene, plus the controller of
// each. The tests act on the home controller or its tiles and read the outcome from the list
// controller.
class HomeScreenTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    home = &AddHome();
    preview = &AddPreview();
    controller = home->Object().GetComponent<quelmar::SelectModeViewController>();
    list = preview->Object().GetComponent<quelmar::PreviewSelectItemViewController>();
    RunFrames(1);
  }

  // The scroller is held weakly and dereferenced without a check, so this may be called only while
  // the home view exists.
  float TileAreaHeight() { return controller->scroller.lock()->sizeBeyondAnchors.y; }
  // The first row stands for the whole list. An absent or empty list gives nullopt, so a test can
  // tell a list that was not filled from one filled with the wrong mode.
  std::optional<ModeType> ListedMode() {
    if (!list->Data() || list->Data()->empty()) return std::nullopt;
    return list->Data()->front().Type;
  }

  engine::View* home = nullptr;
  engine::View* preview = nullptr;
  quelmar::SelectModeViewController* controller = nullptr;
  quelmar::PreviewSelectItemViewController* list = nullptr;
};

class HomeTileTest : public HomeScreenTest, public ::testing::WithParamInterface<ModeType> {};

TEST_P(HomeTileTest, WithoutTheInterstitialATileOpensItsListInTheSameFrame) {
  ASSERT_EQ(sim->SetRemoteValue("inter_home_category", false), "");
  ShowAndSettle(*home);
  Tap(*home, quelmar::ModeCellItem::ModeTypeName(GetParam()));

  // No frames are run after the tap, so both views are checked in mid-transition: IsHiding and
  // IsShowing, not IsHidden and IsVisible.
  EXPECT_TRUE(home->IsHiding());
  EXPECT_TRUE(preview->IsShowing());
  EXPECT_EQ(ListedMode(), GetParam());
  EXPECT_TRUE(log.Contains("OnClick =--- ModeCellItem: " + quelmar::ModeCellItem::ModeTypeName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Modes, HomeTileTest,
                         ::testing::Values(ModeType::StunGun, ModeType::Gun, ModeType::Bomb, ModeType::HairClipper),
                         [](const auto& info) { return quelmar::ModeCellItem::ModeTypeName(info.param); });

TEST_F(HomeScreenTest, WithTheInterstitialTheListOpensOnlyOnceTheInterstitialIsClosed) {
  ASSERT_EQ(sim->SetRemoteValue("inter_home_category", true), "");
  ShowAndSettle(*home);
  Tap(*home, "Gun");
  // A full second passes with the interstitial open, so a list that opened after a mere delay
  // would be caught here.
  RunFor(1.0);

  auto shown = sim->RecordsNamed("ShowInterAds");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args.at("requestCode"), 9999);
  EXPECT_TRUE(home->IsVisible());
  EXPECT_TRUE(preview->IsHidden());

  ASSERT_TRUE(sim->CloseAd());
  RunFrames(1);
  EXPECT_TRUE(preview->IsShowing());
  EXPECT_EQ(ListedMode(), ModeType::Gun);
}

TEST_F(HomeScreenTest, TwoTilesTappedWithinTheLockPublishOnlyTheFirst) {
  int published = 0;
  auto counter = engine::BroadcastChannel::Subscribe<quelmar::ClickToModeItemEvent>(
      [&](const quelmar::ClickToModeItemEvent&) { ++published; });
  // With the interstitial on, home stays visible after the first tap, so a hidden view cannot be
  // the reason the second tile goes unpublished.
  ASSERT_EQ(sim->SetRemoteValue("inter_home_category", true), "");
  ShowAndSettle(*home);
  Tap(*home, "Bomb");
  RunFor(0.2);
  Tap(*home, "HairClipper");
  EXPECT_EQ(published, 1);
}

TEST_F(HomeScreenTest, ASecondOpeningAfterTheFirstHasBegunDoesNothing) {
  ShowAndSettle(*home);
  // Calling the controller directly goes round the tiles and their lock, so what refuses the
  // second call is the controller's own state.
  controller->OpenCategory(ModeType::Bomb);
  controller->OpenCategory(ModeType::Gun);
  EXPECT_EQ(ListedMode(), ModeType::Bomb);
  EXPECT_EQ(Events("open_category").size(), 1u);
  // Both calls write this line but one event is sent, so the refusal comes after the logging.
  EXPECT_EQ(log.Count("BUG SSS =--- ModeCellItem"), 2u);
}

TEST_F(HomeScreenTest, ATileTappedWhileHomeIsHiddenReachesNobody) {
  ASSERT_EQ(sim->SetRemoteValue("inter_home_category", false), "");
  ShowAndSettle(*home);
  home->Hide();
  RunFor(0.5);
  // The event is published by hand because a hidden tile cannot be tapped; it shows that the
  // hidden home no longer acts on it.
  engine::BroadcastChannel::Publish(quelmar::ClickToModeItemEvent{ModeType::Gun});
  EXPECT_TRUE(preview->IsHidden());
  EXPECT_FALSE(ListedMode().has_value());
}

TEST_F(HomeScreenTest, HomeStaysWhenTheItemListIsMissing) {
  // From here on preview and list point to a destroyed object, so this test must not touch them or
  // call ListedMode.
  preview->Object().Destroy();
  RunFrames(1);
  ShowAndSettle(*home);
  controller->OpenCategory(ModeType::Gun);
  EXPECT_TRUE(home->IsVisible());
  EXPECT_TRUE(log.ContainsSubstring("The item list view is not registered"));
}

// One value of native_home with its outcome. expectedHeight is compared only when askedLayout is
// not negative, so the 0.0f of the None case is not used.
struct HomeAdCase {
  const char* name;
  int nativeHome;
  int askedLayout;  // -1: none asked
  float expectedHeight;
};

class HomeNativeAdTest : public HomeScreenTest, public ::testing::WithParamInterface<HomeAdCase> {};

TEST_P(HomeNativeAdTest, RequestsTheHomeAdAndFitsTheTileAreaAboveIt) {
  const HomeAdCase& c = GetParam();
  ASSERT_EQ(sim->SetRemoteValue("native_home", c.nativeHome), "");
  // Read before Show, because Show itself asks for the ad and resizes the tile area without
  // waiting for a frame.
  const float before = TileAreaHeight();
  home->Show();

  EXPECT_TRUE(log.Contains("Show native ad at select mode (native_home)"));
  EXPECT_EQ(ads->AdNativeTypeShow(), c.nativeHome);
  auto asked = sim->RecordsNamed("GetNativeAdLayoutHeightPx");
  if (c.askedLayout < 0) {
    EXPECT_TRUE(asked.empty());
    EXPECT_FLOAT_EQ(TileAreaHeight(), before);
  } else {
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args.at("adType"), c.askedLayout);
    EXPECT_FLOAT_EQ(TileAreaHeight(), c.expectedHeight);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HomeNativeAdTest,
                         ::testing::Values(HomeAdCase{"None", 0, -1, 0.0f},
                                           // 2340 - 230 - 180 (the small layout).
                                           HomeAdCase{"VerySmall", 1, 0, 1930.0f},
                                           // 2340 - 230 - 720 (the medium layout).
                                           HomeAdCase{"Medium", 2, 2, 1390.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, AnInterstitialOverHomeBringsItsNativeAdBackWhenItCloses) {
  ShowAndSettle(*home);
  ASSERT_EQ(log.Count("Show native ad at select mode (native_home)"), 1u);
  ads->ShowInterAds(9999, nullptr, "");
  RunFrames(2);
  ASSERT_TRUE(root->IsShowingFullScreen.Value());
  ASSERT_TRUE(sim->CloseAd());
  RunFrames(2);
  // The second request comes from the full-screen flag falling back to false when the interstitial
  // closes; home itself was not shown again.
  EXPECT_EQ(log.Count("Show native ad at select mode (native_home)"), 2u);
  EXPECT_TRUE(sim->Screen().nativeVerySmall);
}

TEST_F(HomeScreenTest, LeavingHomeGivesItsNativeAdBack) {
  ShowAndSettle(*home);
  ASSERT_TRUE(sim->Screen().nativeVerySmall);
  home->Hide();
  EXPECT_FALSE(sim->Screen().nativeVerySmall);
  EXPECT_EQ(ads->AdNativeTypeShow(), 0);
  // And no longer follows the full-screen flag.
  root->IsShowingFullScreen.SetValue(true);
  root->IsShowingFullScreen.SetValue(false);
  // With home still listening, the flag's fall to false would have made this 2, as it does after
  // an interstitial over a visible home.
  EXPECT_EQ(log.Count("Show native ad at select mode (native_home)"), 1u);
}

}  // namespace

/*
 * Exercises the static popup manager: pushing with a sorting order, hiding by several routes, the
 * back key across categories, and the count of popups on screen. Two records are followed side by
 * side. A popup leaves its stack as soon as its hide begins, but it stays in the shown count until
 * the hide animation has ended or the popup is destroyed. The tests therefore check both right
 * after a call and again after a chosen number of frames.
 */
#include "app/views/PopupStackManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/views/PopupTestSupport.h"

namespace {

using quelmar::CustomUIPopup;
using quelmar::KeepCurrent;
using quelmar::PopupStackManager;
using viewstest::HIDE_FRAMES;
using viewstest::SHOW_FRAMES;

class PopupStackManagerTest : public viewstest::PopupLayerTest {};

TEST_F(PopupStackManagerTest, EachPushDrawsAboveTheOthersThreeFramesAfterItStartsToShow) {
  CustomUIPopup& settings = Push("SettingPopup", 3276);
  CustomUIPopup& lost = Push("LostInternetPopup", 3376);
  EXPECT_EQ(NoneStack().Popups(), (std::vector<CustomUIPopup*>{&settings, &lost}));
  // The base plus the popups already open plus 1: 3276 + 0 + 1.
  EXPECT_EQ(settings.CustomSortingOrder(), 3277);
  EXPECT_EQ(lost.CustomSortingOrder(), 3378) << "base + one popup already open + 1";

  // A popup is drawn at the maximum order for its first frames and takes its own order in the
  // third, so two frames are checked first and then one more.
  RunFrames(2);
  EXPECT_EQ(settings.SortingOrder(), CustomUIPopup::MAX_POPUP_SORTING_ORDER);
  EXPECT_EQ(lost.SortingOrder(), CustomUIPopup::MAX_POPUP_SORTING_ORDER);
  RunFrames(1);
  EXPECT_EQ(settings.SortingOrder(), 3277);
  EXPECT_EQ(lost.SortingOrder(), 3378);
}

TEST_F(PopupStackManagerTest, BackKeyClosesTheTopPopupOnlyWhenItAllowsIt) {
  CustomUIPopup& settings = Push("SettingPopup", 3276);
  CustomUIPopup& lost = Push("LostInternetPopup", 3376);
  RunFrames(SHOW_FRAMES);

  // The refusal has to end the key press there; it must not pass on to the popup below.
  lost.hideOnBackButton = false;
  PopupStackManager::OnBackPressed();
  EXPECT_TRUE(lost.IsVisible());
  EXPECT_TRUE(settings.IsVisible()) << "the popups beneath a top that stays open stay open too";

  lost.hideOnBackButton = true;
  PopupStackManager::OnBackPressed();
  // One press closes one popup of a stack, so the lower one stays visible and becomes the new top.
  EXPECT_TRUE(lost.IsHiding());
  EXPECT_TRUE(settings.IsVisible());
  EXPECT_EQ(NoneStack().Popups(), (std::vector<CustomUIPopup*>{&settings}));
}

TEST_F(PopupStackManagerTest, CountFallsOnlyAfterTheHideAnimationWhileTheStackEmptiesAtOnce) {
  CustomUIPopup& settings = Push("SettingPopup", 3276);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 1);
  EXPECT_TRUE(log.Contains("[Popup Stack] Increase active popup: 1"));
  RunFrames(SHOW_FRAMES);

  PopupStackManager::HidePopupOfStack(settings, "None");
  EXPECT_EQ(NoneStack().Count(), 0u);
  // Five of the six hide frames: the stack is already empty, but the popup still counts as shown.
  // The sixth frame brings the count to 0.
  RunFrames(HIDE_FRAMES - 1);
  EXPECT_TRUE(PopupStackManager::HasPopupBeingShown()) << "still animating out";
  RunFrames(1);
  EXPECT_FALSE(PopupStackManager::HasPopupBeingShown());
  EXPECT_TRUE(log.Contains("[Popup Stack] AddPopupToStack Decrease active popup: 0"));
}

TEST_F(PopupStackManagerTest, EveryWayOfHidingKeepsTheStackInStep) {
  CustomUIPopup& settings = Push("SettingPopup", 3276);
  CustomUIPopup& lost = Push("LostInternetPopup", 3376);
  RunFrames(SHOW_FRAMES);
  settings.Hide();  // the popup's own close control, not the stack
  // The popup hid itself from below the top, and its entry must still go, leaving the other one in
  // place.
  EXPECT_EQ(NoneStack().Popups(), (std::vector<CustomUIPopup*>{&lost}));
  PopupStackManager::HideTopPopupOfStack("None");
  EXPECT_EQ(NoneStack().Count(), 0u);
  RunFrames(HIDE_FRAMES);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 0);
}

TEST_F(PopupStackManagerTest, HidingAPopupThatIsNotInTheStackDoesNothing) {
  CustomUIPopup& settings = Push("SettingPopup", 3276);
  CustomUIPopup* stranger = CustomUIPopup::FromDatabase("LostInternetPopup");
  // Shown directly instead of through the manager, so it is in no stack and never enters the
  // count, which stays at 1 for the pushed popup.
  stranger->Show();
  RunFrames(SHOW_FRAMES);
  PopupStackManager::HidePopupOfStack(*stranger, "None");
  EXPECT_TRUE(stranger->IsVisible());
  EXPECT_TRUE(settings.IsVisible());
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 1);
}

TEST_F(PopupStackManagerTest, BackKeyWhileTheLastPopupAnimatesOutFindsTheStacksEmpty) {
  CustomUIPopup& settings = Push("SettingPopup", 3276);
  RunFrames(SHOW_FRAMES);
  PopupStackManager::HideTopPopupOfStack("None");
  // Two of six hide frames, which leaves the count at 1 while the stack is already empty. A key
  // press in this state must cope with having no top popup.
  RunFrames(2);
  ASSERT_TRUE(PopupStackManager::HasPopupBeingShown());
  PopupStackManager::OnBackPressed();
  EXPECT_TRUE(settings.IsHiding());
  RunFrames(HIDE_FRAMES);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 0);
}

TEST_F(PopupStackManagerTest, CategoriesAreMadeOnFirstUseAndVisitedInThatOrderByTheBackKey) {
  // Even hiding everything in an unknown category creates that category, which is why "Empty"
  // comes first in the list.
  PopupStackManager::HideAllPopupOfStack("Empty");
  EXPECT_EQ(PopupStackManager::allCategory(), (std::vector<std::string>{"Empty"}));
  EXPECT_EQ(PopupStackManager::GetStack("Empty").Count(), 0u);

  CustomUIPopup* inGame = CustomUIPopup::FromDatabase("SettingPopup");
  CustomUIPopup* system = CustomUIPopup::FromDatabase("LostInternetPopup");
  PopupStackManager::AddPopupToStack(inGame, KeepCurrent{}, 100, "Game");
  PopupStackManager::AddPopupToStack(system, KeepCurrent{}, 200, "None");
  EXPECT_EQ(PopupStackManager::allCategory(), (std::vector<std::string>{"Empty", "Game", "None"}));
  // 100 + 0 + 1. The popup pushed next gets 200 + 0 + 1, since the one in "Game" does not count
  // towards "None".
  EXPECT_EQ(inGame->CustomSortingOrder(), 101) << "each category counts only its own popups";
  EXPECT_EQ(system->CustomSortingOrder(), 201);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 2) << "the count is over all categories";

  // A single press hides the top popup of both filled categories and passes over the empty one. No
  // frame has run, so it also shows that popups still in their show animation can be hidden.
  PopupStackManager::OnBackPressed();
  EXPECT_TRUE(inGame->IsHiding());
  EXPECT_TRUE(system->IsHiding());
}

TEST_F(PopupStackManagerTest, AbsentDestroyedOrAlreadyStackedPopupsAreRefused) {
  EXPECT_FALSE(PopupStackManager::AddPopupToStack(nullptr, KeepCurrent{}, 3276, "None"));
  EXPECT_TRUE(log.Contains("[Popup Stack] No popup to push on the stack None"));

  CustomUIPopup& settings = Push("SettingPopup", 3276);
  // A popup may be in one stack at a time, so a push into another category is refused as well and
  // the count stays at 1.
  EXPECT_FALSE(PopupStackManager::AddPopupToStack(&settings, KeepCurrent{}, 3276, "Other"));
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 1);

  CustomUIPopup* doomed = CustomUIPopup::FromDatabase("LostInternetPopup");
  // No frame runs between the destruction and the push, so the refusal must not depend on the
  // object having been removed already.
  doomed->Object().Destroy();
  EXPECT_FALSE(PopupStackManager::AddPopupToStack(doomed, KeepCurrent{}, 3376, "None"));
  EXPECT_EQ(NoneStack().Count(), 1u);
}

// Without this, a popup destroyed while shown (a scene reload) would keep the count above zero for
// the rest of the process, and the back key would never reach the views again.
TEST_F(PopupStackManagerTest, APopupDestroyedBeforeItFinishedHidingStopsBeingCounted) {
  CustomUIPopup& settings = Push("SettingPopup", 3276);
  CustomUIPopup& lost = Push("LostInternetPopup", 3376);
  RunFrames(SHOW_FRAMES);
  // Covers both cases: one popup is destroyed while fully visible, the other after its hide has
  // begun but before the animation could end.
  lost.Object().Destroy();
  settings.Hide();
  settings.Object().Destroy();
  RunFrames(1);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 0);
  EXPECT_EQ(NoneStack().Count(), 0u);
}

TEST_F(PopupStackManagerTest, APopupKeptAfterHidingCanBePushedAgainAndIsCountedOnce) {
  // Registered popups are normally destroyed once hidden; this one survives, so the same instance
  // can be pushed twice.
  engine::PopupDatabase::Instance().Register(
      "Kept", [](engine::SceneObject& root) { viewstest::AddTestPopup(root).destroyOnHidden = false; });
  CustomUIPopup* kept = CustomUIPopup::FromDatabase("Kept");
  for (int round = 0; round < 2; ++round) {
    // The push succeeds in the second round only if the first hide removed the popup from its
    // stack. A popup counted twice would leave the count above 0 after the round.
    ASSERT_TRUE(PopupStackManager::AddPopupToStack(kept, KeepCurrent{}, 3276, "None"));
    RunFrames(SHOW_FRAMES);
    PopupStackManager::HideTopPopupOfStack("None");
    RunFrames(HIDE_FRAMES);
    EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 0) << "round " << round;
  }
}

}  // namespace

/*
 * Tests the view controller: the lost-connection popup driven by network reports, the mini loading
 * popup, the back key, the registry of views by name, and the mapping from view ids to analytics
 * frames. Reports reach the controller through the fixture, and frames are stepped to place them
 * before, during or after an animation. Timing matters most for the lost-connection popup, since a
 * report is ignored while it is showing and the popup asks the bridge itself once it is visible.
 */
#include "app/views/SimpleViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/views/BaseCustomUIView.h"
#include "app/views/SelectModeUIView.h"
#include "engine/ui/BackButton.h"
#include "tests/app/views/ViewLayerFixture.h"

namespace {

using quelmar::CustomUIPopup;
using quelmar::PopupStackManager;
using quelmar::SimpleViewController;
using viewstest::HIDE_FRAMES;
using viewstest::SHOW_FRAMES;

class SimpleViewControllerTest : public viewstest::ViewLayerTest {};

TEST_F(SimpleViewControllerTest, ThreeOfflineReportsInARowShowTheLostConnectionPopupOnce) {
  SetOnline(false);
  // The repeats cover both states: this report comes while the popup is still showing, the next
  // one after it has become visible.
  SetOnline(false);
  RunFrames(SHOW_FRAMES);
  SetOnline(false);
  EXPECT_EQ(CountObjects("LostInternetPopup"), 1);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 1);
  ASSERT_NE(controller->NetworkLostPopup(), nullptr);
  EXPECT_TRUE(controller->NetworkLostPopup()->IsVisible());
  RunFrames(3);
  EXPECT_EQ(controller->NetworkLostPopup()->SortingOrder(), 3377) << "3376 + no popup open + 1";
}

// The bridge says offline when the popup has finished showing, so only a later report hides it.
TEST_F(SimpleViewControllerTest, ConnectionBackDuringTheShowAnimationLeavesThePopupUntilALaterReport) {
  SetOnline(false);
  // Five of the twelve show frames, so the report falls inside the animation.
  RunFrames(5);
  // Sends the report without changing what the bridge answers, unlike SetOnline, which changes
  // both.
  ReportOnline(true);
  RunFrames(SHOW_FRAMES);
  CustomUIPopup* popup = controller->NetworkLostPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(bridge->CountCalls("IsOnline"), 1u) << "asked once, when fully visible";

  // The popup is fully visible now, so this report is acted on at once.
  SetOnline(true);
  EXPECT_TRUE(popup->IsHiding());
  RunFrames(HIDE_FRAMES);
  EXPECT_EQ(controller->NetworkLostPopup(), nullptr) << "destroyed once hidden";
  EXPECT_FALSE(PopupStackManager::HasPopupBeingShown());
}

// A drop shorter than the show animation: its only "connection back" report comes while the popup is
// still showing and changes nothing, so without asking the bridge the popup would stay up for good.
TEST_F(SimpleViewControllerTest, ShortDropEndingDuringTheShowAnimationHidesThePopupOnceItIsFullyVisible) {
  SetOnline(false);
  RunFrames(5);
  SetOnline(true);
  CustomUIPopup* popup = controller->NetworkLostPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShowing()) << "a report during the show animation does nothing";
  // The popup needs seven more frames to finish showing, so its hide begins within these twelve,
  // and the six frames that follow are enough to complete it.
  RunFrames(SHOW_FRAMES);
  EXPECT_EQ(bridge->CountCalls("IsOnline"), 1u);
  RunFrames(HIDE_FRAMES);
  EXPECT_EQ(controller->NetworkLostPopup(), nullptr);
  EXPECT_FALSE(PopupStackManager::HasPopupBeingShown());

  // The next drop gets a new popup that asks again.
  SetOnline(false);
  RunFrames(SHOW_FRAMES);
  ASSERT_NE(controller->NetworkLostPopup(), nullptr);
  EXPECT_TRUE(controller->NetworkLostPopup()->IsVisible());
  // One question for each popup instance: the second popup asks again, and as the device is
  // offline this time it stays.
  EXPECT_EQ(bridge->CountCalls("IsOnline"), 2u);
}

TEST_F(SimpleViewControllerTest, ConnectionLostAgainAfterThePopupWasDestroyedObtainsANewInstance) {
  SetOnline(false);
  RunFrames(SHOW_FRAMES);
  // A weak pointer, so the test can tell that the first popup is really gone without keeping it
  // alive.
  std::weak_ptr<CustomUIPopup> first = controller->NetworkLostPopup()->WeakSelf<CustomUIPopup>();
  SetOnline(true);
  RunFrames(HIDE_FRAMES);
  ASSERT_TRUE(first.expired());

  SetOnline(false);
  ASSERT_NE(controller->NetworkLostPopup(), nullptr);
  EXPECT_TRUE(controller->NetworkLostPopup()->IsShowing());
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 1);
}

// A popup that has finished hiding is destroyed at the end of that frame; reusing it in between would
// push a popup that is about to vanish, and the device would be offline with nothing on screen.
TEST_F(SimpleViewControllerTest, ConnectionLostInTheFrameThePopupFinishedHidingObtainsANewInstance) {
  SetOnline(false);
  RunFrames(SHOW_FRAMES);
  CustomUIPopup* first = controller->NetworkLostPopup();
  SetOnline(true);
  bool reported = false;
  // Runs inside the frame loop to catch the moment when the popup is hidden but not yet destroyed,
  // which cannot be reached between calls to RunFrames.
  int handler = Eng().AddPhaseHandler(engine::FramePhase::Tweens, [&] {
    // reported is tested first, so first is no longer read once the popup it points to may have
    // been destroyed.
    if (!reported && first->IsHidden()) {
      reported = true;
      SetOnline(false);
    }
  });
  // The extra frame gets past the end of the one in which the old popup is destroyed, so the
  // checks see the new one alone.
  RunFrames(HIDE_FRAMES + 1);
  // The handler captures locals by reference, so it must be removed before the test returns, and
  // therefore before an assertion that could leave early.
  Eng().RemovePhaseHandler(handler);
  ASSERT_TRUE(reported);
  ASSERT_NE(controller->NetworkLostPopup(), nullptr);
  EXPECT_TRUE(controller->NetworkLostPopup()->IsShowing());
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 1);
}

TEST_F(SimpleViewControllerTest, MiniLoadingShownTwiceAndHiddenOnceComesAndGoes) {
  controller->ShowMiniLoading();
  // Each call writes its log line, but the second finds the popup already up and pushes nothing,
  // so a single hide is enough to clear it.
  controller->ShowMiniLoading();
  EXPECT_EQ(log.Count("[MiniLoading]ShowMiniLoading"), 2u);
  EXPECT_EQ(CountObjects("MiniLoadingPopup"), 1);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 1);

  RunFrames(SHOW_FRAMES);
  // No other popup is open, so the order is the controller's base plus 1. That is one above the
  // 3377 of a lost-connection popup shown alone.
  EXPECT_EQ(controller->MiniLoadingPopup()->SortingOrder(), 3378);
  controller->HideMiniLoading();
  EXPECT_TRUE(log.Contains("[MiniLoading]HideMiniLoading"));
  EXPECT_EQ(PopupStackManager::GetStack("None").Count(), 0u) << "its entry goes when its hide begins";
  RunFrames(HIDE_FRAMES);
  EXPECT_EQ(CountObjects("MiniLoadingPopup"), 0);
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 0);

  controller->HideMiniLoading();  // nothing left to hide
}

class SimpleViewControllerWithoutTemplatesTest : public SimpleViewControllerTest {
 protected:
  // The flag has to be cleared in the constructor, because SetUp reads it and GoogleTest runs
  // SetUp after construction.
  SimpleViewControllerWithoutTemplatesTest() { withTemplates = false; }
};

TEST_F(SimpleViewControllerWithoutTemplatesTest, AMissingPopupTemplateIsLoggedAndShowsNothing) {
  EXPECT_NO_THROW(controller->ShowMiniLoading());
  // Both popups of the controller go through the missing template: nothing is thrown, and neither
  // of them enters the count.
  EXPECT_NO_THROW(SetOnline(false));
  EXPECT_TRUE(log.Contains("[PopupDatabase] No popup named 'MiniLoadingPopup' in the database"));
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 0);
  EXPECT_EQ(controller->MiniLoadingPopup(), nullptr);
}

TEST_F(SimpleViewControllerTest, BackKeyWithNoPopupOnlyWritesItsLine) {
  engine::BackButton::Fire();
  EXPECT_TRUE(log.Contains("On Back!"));
  EXPECT_FALSE(log.Contains("Has popupppppppp"));
}

TEST_F(SimpleViewControllerTest, BackKeyWithAPopupShownHidesItEvenWhileThePopupBlocksTheKey) {
  engine::PopupDatabase::Instance().Register(
      "Blocking", [](engine::SceneObject& root) { viewstest::AddTestPopup(root).blockBackButton = true; });
  CustomUIPopup& blocking = Push("Blocking", 3276);
  RunFrames(SHOW_FRAMES);
  // The key is disabled by the popup itself, yet the controller must still receive the press, or a
  // blocking popup could not be closed with it.
  ASSERT_TRUE(engine::BackButton::IsDisabled());
  log.Clear();

  engine::BackButton::Fire();
  EXPECT_TRUE(log.Contains("Has popupppppppp"));
  EXPECT_FALSE(log.Contains("On Back!"));
  EXPECT_TRUE(blocking.IsHiding());
}

TEST_F(SimpleViewControllerTest, RegistryReplacesByNameAndForgetsDestroyedViews) {
  auto& first = engine::SceneObject::Create("A").AddComponent<engine::View>();
  auto& second = engine::SceneObject::Create("B").AddComponent<engine::View>();
  controller->ViewRegister("WelcomeView", first);
  controller->ViewRegister("WelcomeView", second);
  // The later registration wins, although the first view still exists.
  EXPECT_EQ(controller->GetView("WelcomeView"), &second);
  EXPECT_EQ(controller->GetView("Unknown"), nullptr);
  second.Object().Destroy();
  // After this frame the destroyed view must no longer be returned. The lookup gives null and does
  // not fall back to the view it had replaced.
  RunFrames(1);
  EXPECT_EQ(controller->GetView("WelcomeView"), nullptr);
}

// One row of the frame table; an empty frame means that the view id has no analytics frame.
struct FrameCase {
  std::string viewId;
  std::string frame;
};

// Needs no engine, because the mapping is a static function from string to string.
class FrameNameTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameNameTable, MapsAViewIdExactlyToItsFrame) {
  EXPECT_EQ(SimpleViewController::ResolveSwitchFrameName(GetParam().viewId), GetParam().frame);
}

// The last three rows fix the misses: an id not in the table, a known id in the wrong case, and an
// empty id all give an empty frame. Matching is therefore exact and case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameNameTable,
    ::testing::Values(FrameCase{"SelectModeView", "Home"}, FrameCase{"WelcomeView", "welcome back"},
                      FrameCase{"SelectPreviewItemView", "category"}, FrameCase{"SelectGunView", "category"},
                      FrameCase{"SelectHairClipperView", "category"}, FrameCase{"GameView", "gameplay"},
                      FrameCase{"GunGameView", "gameplay"}, FrameCase{"BombGameView", "gameplay"},
                      FrameCase{"TaserGameView", "gameplay"}, FrameCase{"HairClipperGameView", "gameplay"},
                      FrameCase{"MessageView", "gameplay"}, FrameCase{"InComingView", "gameplay"},
                      FrameCase{"CallEndedView", "gameplay"}, FrameCase{"FirstView", ""},
                      FrameCase{"selectmodeview", ""}, FrameCase{"", ""}));

// A custom view whose id has no frame, needed to tell "no frame" apart from "not a custom view".
class FirstUIView : public quelmar::BaseCustomUIView {
 public:
  std::string_view ViewId() const override { return "FirstView"; }
};

TEST_F(SimpleViewControllerTest, OnlyCustomViewsWithAFrameReportAFrameSwitch) {
  auto& home = engine::SceneObject::Create("Home").AddComponent<quelmar::SelectModeUIView>();
  auto& first = engine::SceneObject::Create("First").AddComponent<FirstUIView>();
  auto& plain = engine::SceneObject::Create("Plain").AddComponent<engine::View>();
  // The three calls are each silent for a different reason: an id without a frame, a view that is
  // not a custom one, and no view at all. The home view afterwards proves that reporting does work
  // here.
  controller->OnShowView(&first);
  controller->OnShowView(&plain);
  controller->OnShowView(nullptr);
  EXPECT_TRUE(SwitchedFrames().empty());
  controller->OnShowView(&home);
  EXPECT_EQ(SwitchedFrames(), (std::vector<std::string>{"Home"}));
}

}  // namespace

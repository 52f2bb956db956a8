/*
 * Follows popups from a registered builder through showing and hiding to their destruction.
 * PopupDatabase runs the builder on a new root object, GetPopup hands back a hidden popup, and
 * Show and Hide then move it through timed animations that advance with RunFrames. The database
 * and the back-button level are shared between tests, so the fixture resets both before and after
 * each one. Most timing rests on the "Quick" template, which shows without a delay and needs three
 * frames to hide.
 */
#include "engine/ui/Popup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PopupDatabase.h"
#include "support/EngineFixture.h"

namespace {

using engine::BackButton;
using engine::Popup;
using engine::PopupDatabase;
using engine::SceneObject;

// Remembers, in its creation step, what the builder set on it.
class Marker : public engine::Component {
 public:
  std::string label;
  std::string seenAtCreation;

 protected:
  // Copies the label at creation time, so a test can tell whether the builder had already run by
  // then.
  void OnCreated() override { seenAtCreation = label; }
};

class PopupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    PopupDatabase::Instance().ClearForTests();
    BackButton::ResetForTests();
    PopupDatabase::Instance().Register("Quick", [](SceneObject& root) {
      auto& popup = root.AddComponent<Popup>();
      // With no duration to wait for, the single frame in ShownQuickPopup is enough to finish
      // showing.
      popup.showAnimation.durationSeconds = 0;
      popup.hideAnimation.durationSeconds = 0.05;  // 3 frames
      SceneObject& overlay = SceneObject::Create("Overlay", &root);
      popup.SetOverlay(overlay);
      root.AddComponent<Marker>().label = "set by the builder";
    });
  }
  void TearDown() override {
    // The base teardown goes first, so whatever it does to popups still alive happens before the
    // database and the back-button state are reset.
    EngineTest::TearDown();
    PopupDatabase::Instance().ClearForTests();
    BackButton::ResetForTests();
  }

  // Gives a popup past its show animation. The reference is good only until the popup is
  // destroyed, which follows by itself once it has finished hiding.
  Popup& ShownQuickPopup() {
    Popup* popup = PopupDatabase::Instance().GetPopup("Quick");
    EXPECT_NE(popup, nullptr);
    popup->Show();
    RunFrames(1);
    return *popup;
  }
};

TEST_F(PopupTest, EveryRequestMakesAFreshHiddenInstanceBuiltBeforeItsComponentsAreCreated) {
  SceneObject& container = SceneObject::Create("Popups");
  PopupDatabase::Instance().SetContainer(&container);
  Popup* first = PopupDatabase::Instance().GetPopup("Quick");
  Popup* second = PopupDatabase::Instance().GetPopup("Quick");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->IsHidden());
  EXPECT_EQ(first->PopupName(), "Quick");
  EXPECT_EQ(first->Object().Parent(), &container);
  EXPECT_EQ(first->SortingOrder(), Popup::MAX_POPUP_SORTING_ORDER);
  // Were components created as soon as the builder added them, OnCreated would have copied a label
  // that was still empty.
  EXPECT_EQ(first->GetComponent<Marker>()->seenAtCreation, "set by the builder");
}

TEST_F(PopupTest, AnUnusableTemplateGivesNothingAndLeavesNothingBehind) {
  PopupDatabase::Instance().Register("Throws", [](SceneObject& root) {
    // The child exists before the throw, so a failed build has to remove a partly filled tree and
    // not just the root.
    SceneObject::Create("Half", &root);
    throw std::runtime_error("no sprite");
  });
  // This builder succeeds but adds no Popup, so there is nothing for GetPopup to return.
  PopupDatabase::Instance().Register("Empty", [](SceneObject&) {});

  EXPECT_EQ(PopupDatabase::Instance().GetPopup("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("[PopupDatabase] No popup named 'Missing' in the database"));
  EXPECT_EQ(PopupDatabase::Instance().GetPopup("Throws"), nullptr);
  EXPECT_TRUE(log.Contains("[PopupDatabase] Building popup 'Throws' failed: no sprite"));
  EXPECT_EQ(PopupDatabase::Instance().GetPopup("Empty"), nullptr);
  // The typed form returns another component of the popup's object instead of the Popup itself.
  EXPECT_EQ(PopupDatabase::Instance().GetPopup<Marker>("Quick")->label, "set by the builder");
  EXPECT_EQ(PopupDatabase::Instance().GetPopup<engine::Canvas>("Empty"), nullptr);

  // A frame passes before the count, so that a destruction put off to the end of the frame has
  // taken effect.
  RunFrames(1);
  int leftovers = 0;
  Eng().Scenes().ForEachObject([&](SceneObject& object) {
    if (object.Name() == "Throws" || object.Name() == "Empty" || object.Name() == "Half") ++leftovers;
  });
  EXPECT_EQ(leftovers, 0);
  EXPECT_THROW(PopupDatabase::Instance().Register("", [](SceneObject&) {}), engine::ArgumentError);
}

TEST_F(PopupTest, IsDestroyedOnceItHasFinishedHidingAndNotBefore) {
  Popup& popup = ShownQuickPopup();
  // Starts as true, so the test also fails if the hidden handlers never run.
  bool destroyedDuringHiddenHandlers = true;
  auto hidden = popup.onHidden.Subscribe([&] { destroyedDuringHiddenHandlers = popup.IsDestroyed(); });
  // The popup reference dangles once the object is gone, so the end of the test asks this weak
  // pointer instead.
  std::weak_ptr<SceneObject> object = popup.Object().Weak();
  popup.Hide();
  // Hiding takes 0.05 s, or three frames at 60 per second: after two the popup must still exist,
  // after the third it must be gone.
  RunFrames(2);
  EXPECT_FALSE(popup.IsDestroyed());
  RunFrames(1);
  EXPECT_FALSE(destroyedDuringHiddenHandlers);
  EXPECT_TRUE(object.expired());
}

TEST_F(PopupTest, BlockingTheBackKeySilencesOnlyTheNormalStreamUntilHidden) {
  int normal = 0;
  int always = 0;
  auto normalSubscription = BackButton::Subscribe([&](const auto&) { ++normal; });
  auto alwaysSubscription =
      BackButton::Subscribe([&](const auto&) { ++always; }, engine::BackButtonStream::IgnoreDisabled);

  Popup* popup = PopupDatabase::Instance().GetPopup("Quick");
  popup->blockBackButton = true;
  popup->Show();
  // No frame has run since Show, so the block has to take hold inside that call and not on the
  // next update.
  BackButton::Fire();
  EXPECT_EQ(normal, 0) << "blocked from the moment showing begins";
  RunFrames(1);
  EXPECT_EQ(always, 1);

  popup->Hide();
  RunFrames(1);
  BackButton::Fire();
  EXPECT_EQ(normal, 0) << "still blocked while animating out";
  // Together with the frame above this makes the three that hiding needs, so the next press is the
  // first one the normal stream hears. The other stream has heard all three.
  RunFrames(2);
  BackButton::Fire();
  EXPECT_EQ(normal, 1);
  EXPECT_EQ(always, 3);
}

TEST_F(PopupTest, ABlockingPopupDestroyedWhileShownGivesTheBackKeyBack) {
  Popup* popup = PopupDatabase::Instance().GetPopup("Quick");
  popup->blockBackButton = true;
  popup->Show();
  EXPECT_TRUE(BackButton::IsDisabled());
  // Hide is never called here, so destruction itself has to undo the popup's Disable; otherwise
  // the back key would stay silent for the rest of the program.
  popup->Object().Destroy();
  RunFrames(1);
  EXPECT_FALSE(BackButton::IsDisabled());
}

TEST_F(PopupTest, ShowAndHideListenersHearEachOpeningOnceUnderTheDatabaseName) {
  std::vector<std::string> heard;
  int id = Popup::AddShowHideListener([&](const Popup& popup, bool shown) {
    heard.push_back(std::string(shown ? "show " : "hide ") + popup.DisplayName());
  });
  Popup& first = ShownQuickPopup();
  first.Show();  // already visible: no second show
  first.Hide();
  // More than the three frames of the hide animation, so the first popup is finished before the
  // second is requested.
  RunFrames(5);
  Popup* second = PopupDatabase::Instance().GetPopup("Quick");
  second->Show();
  second->Object().Destroy();  // gone while on screen: heard as hidden
  RunFrames(1);
  Popup::RemoveShowHideListener(id);
  // Opened after the listener was removed, so it must add no fifth entry to the list.
  ShownQuickPopup();
  EXPECT_EQ(heard, (std::vector<std::string>{"show Quick", "hide Quick", "show Quick", "hide Quick"}));
}

TEST_F(PopupTest, OverlayTapsAreReportedAndHideOnlyWhenTheSettingIsOn) {
  Popup& popup = ShownQuickPopup();
  int overlayTaps = 0;
  auto tapped = popup.onOverlayClick.Subscribe([&] { ++overlayTaps; });
  ASSERT_NE(popup.Overlay(), nullptr);
  auto* overlayButton = popup.Overlay()->GetComponent<engine::Button>();
  ASSERT_NE(overlayButton, nullptr);

  // With the setting still off, the tap must reach onOverlayClick and leave the popup open.
  overlayButton->Tap();
  EXPECT_EQ(overlayTaps, 1);
  EXPECT_TRUE(popup.IsVisible());

  popup.hideOnClickOverlay = true;
  overlayButton->Tap();
  EXPECT_EQ(overlayTaps, 2);
  EXPECT_TRUE(popup.IsHiding());
}

TEST_F(PopupTest, SortingOrderChangesTheDrawingOrderAtOnce) {
  Popup& popup = ShownQuickPopup();
  popup.ApplySortingOrder(3400);
  EXPECT_EQ(popup.SortingOrder(), 3400);
  // Asked of the overlay, a child of the popup's object, to show that the new order reaches what
  // is drawn beneath the root.
  EXPECT_EQ(engine::Canvas::SortingOrderOf(*popup.Overlay()), 3400);
}

}  // namespace

/*
 * Checks that tapping either button of an alert popup closes it, and that the confirm button alone
 * runs the caller's action. The fixture registers a template, pushes a popup built from it on the
 * "None" stack and plays out the show animation, so both tests start from a fully visible popup.
 */
#include "app/views/AlertPopup.h"

#include <gtest/gtest.h>

#include "tests/app/views/PopupTestSupport.h"

namespace {

class AlertPopupTest : public viewstest::PopupLayerTest {
 protected:
  void SetUp() override {
    PopupLayerTest::SetUp();
    engine::PopupDatabase::Instance().Register("AlertPopup", [](engine::SceneObject& root) {
      viewstest::AddTestPopup(root);
      auto& alert = root.AddComponent<quelmar::AlertPopup>();
      alert.confirmButton =
          engine::SceneObject::Create("Confirm", &root).AddComponent<engine::Button>().WeakSelf<engine::Button>();
      alert.cancelButton =
          engine::SceneObject::Create("Cancel", &root).AddComponent<engine::Button>().WeakSelf<engine::Button>();
    });
    alert = Push("AlertPopup", 3276).Object().GetComponent<quelmar::AlertPopup>();
    RunFrames(viewstest::SHOW_FRAMES);
  }
  // Points into the popup, which is destroyed once hidden, so it must not be used after the hide
  // animation has run.
  quelmar::AlertPopup* alert = nullptr;
};

TEST_F(AlertPopupTest, ConfirmRunsTheActionAndClosesThePopup) {
  int confirmed = 0;
  alert->SetConfirmButton([&] { ++confirmed; });
  alert->confirmButton.lock()->Tap();
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(alert->GetComponent<quelmar::CustomUIPopup>()->IsHiding());
}

TEST_F(AlertPopupTest, CancelClosesWithoutTheAction) {
  int confirmed = 0;
  alert->SetConfirmButton([&] { ++confirmed; });
  alert->cancelButton.lock()->Tap();
  EXPECT_EQ(confirmed, 0);
  EXPECT_TRUE(alert->GetComponent<quelmar::CustomUIPopup>()->IsHiding());
  // The popup leaves the shown count when its hide animation ends, hence the six frames before the
  // check.
  RunFrames(viewstest::HIDE_FRAMES);
  EXPECT_FALSE(quelmar::PopupStackManager::HasPopupBeingShown());
}

}  // namespace

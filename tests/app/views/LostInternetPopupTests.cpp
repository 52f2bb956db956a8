/*
 * Checks that the lost-connection popup ties its own first button to the device's connection
 * settings and stays open after the tap. The fixture's template includes an overlay and a second
 * button, so that picking the wrong button would show. Going offline makes the controller build
 * the popup from that template.
 */
#include "app/views/LostInternetPopup.h"

#include <gtest/gtest.h>

#include "tests/app/views/ViewLayerFixture.h"

namespace {

class LostInternetPopupTest : public viewstest::ViewLayerTest {
 protected:
  void SetUp() override {
    ViewLayerTest::SetUp();
    engine::PopupDatabase::Instance().Register("LostInternetPopup", [this](engine::SceneObject& root) {
      auto& popup = viewstest::AddTestPopup(root, false);
      // Created ahead of the panel and carrying a button of its own, so a plain search for the
      // first button under the root could find the overlay's.
      engine::SceneObject& overlay = engine::SceneObject::Create("Overlay", &root);
      popup.SetOverlay(overlay);
      engine::SceneObject& panel = engine::SceneObject::Create("Panel", &root);
      settingsButton = &engine::SceneObject::Create("OpenSettings", &panel).AddComponent<engine::Button>();
      engine::SceneObject::Create("Other", &panel).AddComponent<engine::Button>();
      root.AddComponent<quelmar::LostInternetPopup>();
    });
  }
  // Null until the template has built a popup, then the button of the latest one built.
  engine::Button* settingsButton = nullptr;
};

TEST_F(LostInternetPopupTest, ItsFirstButtonOpensTheConnectionSettingsAndThePopupStaysOpen) {
  SetOnline(false);
  RunFrames(viewstest::SHOW_FRAMES);
  quelmar::CustomUIPopup* popup = controller->NetworkLostPopup();
  ASSERT_NE(popup, nullptr);

  popup->Overlay()->GetComponent<engine::Button>()->Tap();
  EXPECT_EQ(bridge->CountCalls("OpenInternetSetting"), 0u) << "the overlay is not the popup's button";

  settingsButton->Tap();
  EXPECT_EQ(bridge->CountCalls("OpenInternetSetting"), 1u);
  EXPECT_TRUE(popup->IsVisible());

  engine::BackButton::Fire();
  EXPECT_TRUE(popup->IsVisible()) << "a template that does not hide on back keeps it up";
}

}  // namespace

#pragma once
// Popup templates for the view-layer tests and a fixture that registers them in each test's fresh engine
// (its own popup database, empty stacks and an enabled back key).
//
// Every template's popup shows in 0.2 s (12 frames) and hides in 0.1 s (6 frames).

#include <gtest/gtest.h>

#include <string>

#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupDatabase.h"
#include "support/EngineFixture.h"

namespace viewstest {

inline constexpr int SHOW_FRAMES = 12;
inline constexpr int HIDE_FRAMES = 6;

inline quelmar::CustomUIPopup& AddTestPopup(engine::SceneObject& root, bool hideOnBackButton = true) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  popup.showAnimation = {engine::ViewAnimationKind::Fade, 0.2, 1.0f};
  popup.hideAnimation = {engine::ViewAnimationKind::Fade, 0.1, 1.0f};
  popup.hideOnBackButton = hideOnBackButton;
  return popup;
}

inline void RegisterTestPopup(const std::string& name, bool hideOnBackButton = true) {
  engine::PopupDatabase::Instance().Register(name, [hideOnBackButton](engine::SceneObject& root) {
    AddTestPopup(root, hideOnBackButton);
    engine::SceneObject::Create("Button", &root).AddComponent<engine::Button>();
  });
}

class PopupLayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    if (!withTemplates) return;
    RegisterTestPopup("SettingPopup");
    RegisterTestPopup("LostInternetPopup");
    RegisterTestPopup("MiniLoadingPopup");
  }

  // A fresh popup pushed on the "None" stack with the keep-current behaviour.
  quelmar::CustomUIPopup& Push(const std::string& name, int baseSortingOrder) {
    quelmar::CustomUIPopup* popup = quelmar::CustomUIPopup::FromDatabase(name);
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(quelmar::PopupStackManager::AddPopupToStack(popup, quelmar::KeepCurrent{}, baseSortingOrder, "None"));
    return *popup;
  }

  static quelmar::PopupStack& NoneStack() { return quelmar::PopupStackManager::GetStack("None"); }

  // Cleared by a fixture whose world has no popup templates.
  bool withTemplates = true;
};

}  // namespace viewstest

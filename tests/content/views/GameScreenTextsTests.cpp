// The words on the game screens and their popups: every text with letters in it is a translated term,
// and a language chosen while a screen is open reaches its labels (the fire-mode toggles keep their
// English object names for the scripts).

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/core/ServiceLocator.h"
#include "app/modes/gun/OverlayUIController.h"
#include "content/localization/Translations.h"
#include "content/popups/BackgroundPopupTemplate.h"
#include "content/popups/BombExplosionPopupTemplate.h"
#include "content/views/BombGameViewTemplate.h"
#include "content/views/GunGameViewTemplate.h"
#include "content/views/HairClipperGameViewTemplate.h"
#include "content/views/TaserTemplates.h"
#include "content/views/TemplateChecks.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

struct Screen {
  const char* name;
  void (*build)(engine::SceneObject&);
};

bool HasLetters(const std::string& text) {
  // Any byte above ASCII is part of a non-Latin letter; digits, signs and colons are not words.
  for (unsigned char c : text) {
    if (std::isalpha(c) || c >= 0x80) return true;
  }
  return false;
}

class GameScreenTextsTest : public testsupport::EngineTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(content::Translations::Load());
    engine::LocalizationManager::SetCurrentLanguageCode("en-US");
    auto& ui = engine::SceneObject::Create("Main");
    ui.AddComponent<engine::RectTransform>().FillParent();
    auto& root = engine::SceneObject::Create(GetParam().name, &ui);
    GetParam().build(root);
    roots.push_back(&root);
    // The gun's reload prompt is built on a root of its own.
    if (std::string(GetParam().name) == "GunGameView") roots.push_back(&quelmar::OverlayUIController::Instance().Object());
  }
  void EachLabel(const std::function<void(engine::SceneObject&, engine::Label&)>& check) {
    for (auto* root : roots) {
      templatetest::Visit(*root, [&](engine::SceneObject& object) {
        if (auto* label = object.GetComponent<engine::Label>()) check(object, *label);
      });
    }
  }

  std::vector<engine::SceneObject*> roots;
};

TEST_P(GameScreenTextsTest, EveryWordShownIsATranslatedTerm) {
  for (auto* root : roots) templatetest::ExpectTranslatedLabelsFollowTheLanguage(*root);
  int words = 0;
  EachLabel([&](engine::SceneObject& object, engine::Label& label) {
    if (!HasLetters(label.text)) return;
    ++words;
    auto* binding = object.GetComponent<engine::Localize>();
    // A binding without a term (the clipper's delay texts, the item names) gets its text from the code
    // that follows the language; it still sets the language's font.
    EXPECT_NE(binding, nullptr) << templatetest::PathOf(object) << " shows a fixed \"" << label.text << "\"";
  });
  EXPECT_GT(words, 0);
}

TEST_P(GameScreenTextsTest, AChosenLanguageReachesTheOpenScreen) {
  // The explosion popup's only word is on its button, shown once the clip has played.
  if (auto* button = roots.front()->FindDescendant("hidePopupButton")) button->SetActive(true);
  engine::LocalizationManager::SetCurrentLanguageCode("ru");
  int followed = 0;
  EachLabel([&](engine::SceneObject& object, engine::Label& label) {
    auto* binding = object.GetComponent<engine::Localize>();
    // A hidden label catches up when it is shown.
    if (binding == nullptr || binding->Term().empty() || !object.ActiveInHierarchy()) return;
    ++followed;
    const std::string russian = engine::LocalizationManager::Translate(binding->Term());
    EXPECT_EQ(label.text, russian) << templatetest::PathOf(object);
    EXPECT_NE(russian, binding->Term()) << templatetest::PathOf(object) << " has no Russian text";
  });
  EXPECT_GT(followed, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenTextsTest,
                         ::testing::Values(Screen{"GunGameView", content::BuildGunGameView},
                                           Screen{"BackgroundPopup", content::BuildBackgroundPopup},
                                           Screen{"TaserGameView", content::BuildTaserGameView},
                                           Screen{"HairClipperGameView", content::BuildHairClipperGameView},
                                           Screen{"BombGameView", content::BuildBombGameView},
                                           Screen{"BombExplosionPopup", content::BuildBombExplosionPopup}),
                         [](const auto& info) { return std::string(info.param.name); });

class GunToggleTextsTest : public GameScreenTextsTest {};

TEST_P(GunToggleTextsTest, TheFireModeTogglesKeepTheirNamesAndShowTheLanguagesWords) {
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  const std::vector<std::pair<std::string, std::string>> toggles = {
      {"Shake", "Lắc"}, {"Burst", "Bắn loạt"}, {"Single", "Bắn đơn"}, {"Auto", "Tự động"}};
  for (const auto& [name, shown] : toggles) {
    engine::SceneObject* toggle = roots.front()->FindDescendant(name);
    ASSERT_NE(toggle, nullptr) << name;
    engine::SceneObject* text = toggle->FindDescendant("text");
    ASSERT_NE(text, nullptr) << name;
    EXPECT_EQ(text->GetComponent<engine::Label>()->text, shown) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Gun, GunToggleTextsTest, ::testing::Values(Screen{"GunGameView", content::BuildGunGameView}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

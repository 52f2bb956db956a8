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
    // Built asleep and then woken, as the loading sequence does: the screen-shape adapters act on waking.
    root.SetActive(false);
    GetParam().build(root);
    root.SetActive(true);
    roots.push_back(&root);
    // The gun's reload prompt is built on a root of its own.
    if (std::string(GetParam().name) == "GunGameView")
      roots.push_back(&quelmar::OverlayUIController::Instance().Object());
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

// A width estimate of text in a bold face: most letters are a little over half the size wide.
constexpr float LETTER_WIDTH_EM = 0.6f;
constexpr float LINE_HEIGHT_EM = 1.2f;

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Code points, not bytes: Cyrillic, Vietnamese and Devanagari letters take several bytes each.
float Letters(const std::string& text) {
  float count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

TEST_P(GameScreenTextsTest, InEveryLanguageEachWordFitsItsBoxAndTheLinesFitItsHeight) {
  if (auto* button = roots.front()->FindDescendant("hidePopupButton")) button->SetActive(true);
  for (std::string_view language : content::Translations::LANGUAGE_CODES) {
    engine::LocalizationManager::SetCurrentLanguageCode(std::string(language));
    EachLabel([&](engine::SceneObject& object, engine::Label& label) {
      auto* binding = object.GetComponent<engine::Localize>();
      if (binding == nullptr || binding->Term().empty() || !object.ActiveInHierarchy()) return;
      const engine::Rect box = engine::RectTransform::Of(object)->CanvasRect();
      const float letter = label.fontSize * LETTER_WIDTH_EM;
      float lines = 1;
      float line = 0;
      for (const std::string& word : Words(label.text)) {
        const float width = Letters(word) * letter;
        EXPECT_LE(width, box.width) << language << ": \"" << word << "\" breaks inside " << templatetest::PathOf(object)
                                    << " (" << box.width << " wide)";
        const float needed = line == 0 ? width : line + letter + width;
        if (needed > box.width && line > 0) {
          ++lines;
          line = width;
        } else {
          line = needed;
        }
      }
      EXPECT_LE(lines * label.fontSize * LINE_HEIGHT_EM, box.height + 1.0f)
          << language << ": \"" << label.text << "\" needs " << lines << " lines in " << templatetest::PathOf(object)
          << " (" << box.width << " x " << box.height << ")";
    });
  }
}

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

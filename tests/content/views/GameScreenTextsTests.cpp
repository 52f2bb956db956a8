// The words on the game screens and their popups: every text with letters in it is a translated term,
// and a language chosen while a screen is open reaches its labels (the fire-mode toggles keep their
// English object names for the scripts).

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/core/ServiceLocator.h"
#include "app/modes/gun/OverlayUIController.h"
#include "content/localization/Translations.h"
#include "content/popups/BackgroundPopupTemplate.h"
#include "content/popups/BombExplosionPopupTemplate.h"
#include "content/popups/SettingPopupTemplate.h"
#include "content/views/BombGameViewTemplate.h"
#include "content/views/GunGameViewTemplate.h"
#include "content/views/HairClipperGameViewTemplate.h"
#include "content/views/TaserTemplates.h"
#include "content/views/TemplateChecks.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/RectTransform.h"
#include "platform/render/TextRasterizer.h"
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
                                           Screen{"BombExplosionPopup", content::BuildBombExplosionPopup},
                                           Screen{"SettingPopup",
                                                  [](engine::SceneObject& root) {
                                                    content::BuildSettingPopup(root,
                                                                               content::AppLinksConfig::Default());
                                                  }}),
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
      // A label may shrink to its floor to fit; the estimate holds at that size.
      const float fontSize = label.minFontSize > 0 ? label.minFontSize : label.fontSize;
      const float letter = fontSize * LETTER_WIDTH_EM;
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
      EXPECT_LE(lines * fontSize * LINE_HEIGHT_EM, box.height + 1.0f)
          << language << ": \"" << label.text << "\" needs " << lines << " lines in " << templatetest::PathOf(object)
          << " (" << box.width << " x " << box.height << ")";
    });
  }
}

// The faces the languages' font materials draw with, and their outline (a fifth of the material's
// distance-field padding, a sixth of the size per unit).
std::string FaceFor(std::string_view language) {
  return language == "hi" ? "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"
                          : "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
}
constexpr float OUTLINE_WIDTH = 0.2f;
// The smallest a label's words may be drawn on the 1080-wide canvas and still be read on a phone.
constexpr float READABLE_SIZE = 28.0f;

TEST_P(GameScreenTextsTest, InEveryLanguageEachLabelIsDrawnWithinItsBoxAtAReadableSize) {
  if (auto* button = roots.front()->FindDescendant("hidePopupButton")) button->SetActive(true);
  render::TextRasterizer text;
  for (std::string_view language : content::Translations::LANGUAGE_CODES) {
    engine::LocalizationManager::SetCurrentLanguageCode(std::string(language));
    EachLabel([&](engine::SceneObject& object, engine::Label& label) {
      auto* binding = object.GetComponent<engine::Localize>();
      if (binding == nullptr || binding->Term().empty() || !object.ActiveInHierarchy()) return;
      // Measured as the window draws it at one pixel a canvas unit.
      const engine::Rect box = engine::RectTransform::Of(object)->CanvasRect();
      render::TextStyle style;
      style.fontFile = FaceFor(language);
      ASSERT_TRUE(text.CanOpen(style.fontFile, 32)) << style.fontFile;
      style.pixelSize = static_cast<int>(std::lround(label.fontSize));
      style.outlinePixels = static_cast<int>(std::lround(OUTLINE_WIDTH * label.fontSize / 6.0f));
      const float floor = label.minFontSize > 0 ? label.minFontSize : label.fontSize;
      const int width = static_cast<int>(box.width);
      const int height = static_cast<int>(box.height);
      const int size = text.FitPixelSize(label.text, style, width, height, static_cast<int>(std::lround(floor)));
      render::TextStyle drawn = style;
      drawn.outlinePixels = style.outlinePixels * size / style.pixelSize;
      drawn.pixelSize = size;
      EXPECT_TRUE(text.Fits(label.text, drawn, width, height))
          << language << ": \"" << label.text << "\" spills out of " << templatetest::PathOf(object) << " ("
          << box.width << " x " << box.height << ") even at " << size;
      EXPECT_GE(static_cast<float>(size), READABLE_SIZE)
          << language << ": \"" << label.text << "\" in " << templatetest::PathOf(object) << " is drawn at " << size;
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

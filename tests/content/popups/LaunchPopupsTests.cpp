/*
 * Builds the launch popups from the templates that the content registers and checks them as
 * finished object trees. Each test loads the translations, registers the templates in its own
 * popup database, creates a popup by name and finds parts of it by object name, so those names are
 * a contract between template and scripts. The tests cover rules common to the popups, the
 * language list's contents and layout, translated texts, the settings button and the loading
 * spinner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/services/localization/LanguageItemView.h"
#include "app/services/localization/LocalizationFontMaterial.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/LostInternetPopup.h"
#include "app/views/PopupStackManager.h"
#include "content/localization/Translations.h"
#include "content/popups/LaunchPopups.h"
#include "content/views/TemplateChecks.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupDatabase.h"
#include "support/EngineFixture.h"
#include "support/RecordingBridge.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

class LaunchPopupsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // A failure here is fatal and makes GoogleTest skip the test body, so missing translations are
    // reported once and not as a row of wrong texts.
    ASSERT_TRUE(content::Translations::Load());
    content::RegisterLaunchPopups(engine::PopupDatabase::Instance());
  }

  // Creates a new popup on each call, without showing it. It throws because ASSERT macros cannot
  // be used in a function that returns a value; GoogleTest reports the exception as a failure of
  // the running test.
  static quelmar::CustomUIPopup& Get(const std::string& name) {
    quelmar::CustomUIPopup* popup = quelmar::CustomUIPopup::FromDatabase(name);
    if (popup == nullptr) throw std::runtime_error("no popup " + name);
    return *popup;
  }
  // Searches the whole tree below root, not just its direct children. Where a name occurs more
  // than once, search from a nearer parent.
  static engine::SceneObject& Child(engine::SceneObject& root, const std::string& name) {
    engine::SceneObject* found = root.FindDescendant(name);
    if (found == nullptr) throw std::runtime_error("no object named " + name);
    return *found;
  }
};

class EveryLaunchPopupTest : public LaunchPopupsTest, public ::testing::WithParamInterface<const char*> {};

// Runs once per popup name. The overlay check is fatal, so the template checks run only on a popup
// that has one.
TEST_P(EveryLaunchPopupTest, IsACustomPopupThatTheBackKeyLeavesOpenAndPassesTheTemplateChecks) {
  quelmar::CustomUIPopup& popup = Get(GetParam());
  EXPECT_EQ(popup.Object().Name(), GetParam());
  EXPECT_FALSE(popup.hideOnBackButton);
  ASSERT_NE(popup.Overlay(), nullptr) << "taps around the content do not reach the screen below";
  templatetest::ExpectTranslatedLabelsFollowTheLanguage(popup.Object());
  templatetest::ExpectOnTheCanvas(popup.Object());
  templatetest::ExpectPicturesAndFontsInTheCatalogue(popup.Object());
}

INSTANTIATE_TEST_SUITE_P(Names, EveryLaunchPopupTest,
                         ::testing::Values("LanguagePopup", "LostInternetPopup", "MiniLoadingPopup"));

TEST_F(LaunchPopupsTest, TheLanguagePopupListsTheSixLanguagesEachInItsOwnNameAndScript) {
  engine::SceneObject& root = Get("LanguagePopup").Object();
  auto* component = root.GetComponent<quelmar::LocalizationPopup>();
  ASSERT_NE(component, nullptr);
  // The component's reference has to point to the very button on the object of the same name, not
  // merely to some button.
  EXPECT_EQ(component->nextButton.lock().get(), Child(root, "nextButton").GetComponent<engine::Button>());
  EXPECT_EQ(component->backButtonButton.lock().get(), Child(root, "backButtonButton").GetComponent<engine::Button>());

  const auto& languages = engine::LocalizationManager::Languages();
  // Both sizes are fatal checks because the loop indexes the two lists in step; row i must belong
  // to language i.
  ASSERT_EQ(component->itemViews.size(), 6u);
  ASSERT_EQ(languages.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    auto item = component->itemViews[i].lock();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->languageCode, languages[i].code);
    // The row's object name is the language code itself, which is also how the layout test below
    // finds the rows.
    EXPECT_EQ(item->Object().Name(), languages[i].code) << "scripts reach a row as LanguagePopup/<code>";
    auto label = item->text.lock();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Object().Name(), "text");
    EXPECT_EQ(label->text, languages[i].name);
    // The font material depends on the row's own language and not on the current one, so each name
    // is drawn in a font meant for its script.
    EXPECT_EQ(label->fontMaterial, quelmar::LocalizationFontMaterial::MaterialAddress(languages[i].code));
    ASSERT_EQ(item->selectedStateObjecs.size(), 1u);
    // Names are compared exactly as they are spelled in code and template; changing the spelling
    // in one place breaks the lookup in the other.
    EXPECT_EQ(item->selectedStateObjecs[0].lock()->Name(), "selectedStateObjecs");
    EXPECT_EQ(item->normalStateObjecs[0].lock()->Name(), "normalStateObjecs");
    EXPECT_NE(item->Object().GetComponent<engine::Button>(), nullptr);
  }
}

TEST_F(LaunchPopupsTest, TheLanguageRowsSitInsideThePanelAboveTheNextButtonWithoutOverlapping) {
  engine::SceneObject& root = Get("LanguagePopup").Object();
  engine::SceneObject& panel = Child(root, "panel");
  engine::SceneObject& next = Child(root, "nextButton");
  templatetest::ExpectInside(next, panel);
  templatetest::ExpectInside(Child(root, "backButtonButton"), panel);
  const auto codes = content::Translations::LANGUAGE_CODES;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    engine::SceneObject& row = Child(root, std::string(codes[i]));
    templatetest::ExpectInside(row, panel);
    EXPECT_FALSE(templatetest::Overlap(row, next)) << codes[i];
    EXPECT_FALSE(templatetest::Overlap(row, Child(root, "title"))) << codes[i];
    // Each row is compared with the one before it, so the first has no partner and codes[i - 1]
    // stays in range.
    if (i > 0) {
      EXPECT_FALSE(templatetest::Overlap(row, Child(root, std::string(codes[i - 1])))) << codes[i];
    }
  }
}

TEST_F(LaunchPopupsTest, ThePopupTextsAreTranslated) {
  // The language is chosen before the popups are created, so this covers the texts a popup starts
  // with; following a later change is left to the template checks.
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  engine::SceneObject& language = Get("LanguagePopup").Object();
  EXPECT_EQ(Child(language, "title").GetComponent<engine::Label>()->text, "Chọn ngôn ngữ của bạn");
  // Looked up in two steps because the label inside each language row is also called "text", and a
  // search from the root could find one of those.
  EXPECT_EQ(Child(Child(language, "nextButton"), "text").GetComponent<engine::Label>()->text, "Tiếp tục");
  engine::SceneObject& lost = Get("LostInternetPopup").Object();
  EXPECT_EQ(Child(lost, "title").GetComponent<engine::Label>()->text, "Không có kết nối Internet");
}

TEST_F(LaunchPopupsTest, TheLostConnectionPopupsButtonOpensTheConnectionSettings) {
  engine::TempDirectory data;
  // Storage and the bridge factory have to be in place before the GameSingleton component is
  // added, since it is what puts them to use. The factory hands out the same bridge the test
  // holds, so the call made by the button can be counted.
  engine::AppStorage::OpenIn(engine::Engine::Current(), data.Path());
  auto bridge = std::make_shared<testsupport::RecordingBridge>();
  quelmar::GameSingleton::SetBridgeFactory([bridge] { return bridge; });
  engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();

  engine::SceneObject& root = Get("LostInternetPopup").Object();
  ASSERT_NE(root.GetComponent<quelmar::LostInternetPopup>(), nullptr);
  // Gives the popup's components a frame to start before the button is tapped.
  RunFrames(1);
  Child(root, "openSettingsButton").GetComponent<engine::Button>()->Tap();
  EXPECT_EQ(bridge->CountCalls("OpenInternetSetting"), 1u);
}

TEST_F(LaunchPopupsTest, TheSmallLoadingPopupsSpinnerTurnsWhileItIsOpen) {
  quelmar::CustomUIPopup& popup = Get("MiniLoadingPopup");
  engine::SceneObject& spinner = Child(popup.Object(), "spinner");
  popup.Show();
  RunFor(0.25);
  const float angle = spinner.GetTransform().localEulerAngles.z;
  // At one clockwise turn a second, 0.25 s gives -90 degrees. The bounds allow 45 degrees either
  // way, an eighth of a second of timing difference. The check relies on the angle staying
  // negative; a value wrapped to 270 would fail it.
  EXPECT_LT(angle, -45.0f);
  EXPECT_GT(angle, -135.0f) << "a turn a second";
}

}  // namespace

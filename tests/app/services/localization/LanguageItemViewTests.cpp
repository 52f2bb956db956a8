/*
 * Exercises one LanguageItemView built by hand: which code selects it, what it shows when enabled,
 * and what a tap does with no popup as its parent. MakeItem builds the row and leaves its parts in
 * the fixture's pointers, and the tests then read the item, those parts and the static
 * LocalizationManager. SetUp installs the language table first, because the item reads the current
 * language as soon as it is enabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/services/localization/LanguageItemView.h"
#include "app/services/localization/LocalizationTestSupport.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "support/EngineFixture.h"

namespace {

// A language item on its own, with no popup above it.
class LanguageItemViewTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { engine::LocalizationManager::SetTable(localizationtest::SixLanguages()); }

  // Keeps the row inactive while the button, label and state objects are wired, so the item is
  // first enabled with its code and references in place. Activating it last makes it pick up the
  // current language.
  quelmar::LanguageItemView& MakeItem(const std::string& code) {
    auto& row = engine::SceneObject::Create(code);
    row.SetActive(false);
    row.AddComponent<engine::Button>();
    label = &engine::SceneObject::Create("text", &row).AddComponent<engine::Label>();
    selected = &engine::SceneObject::Create("selectedStateObjecs", &row);
    normal = &engine::SceneObject::Create("normalStateObjecs", &row);
    auto& item = row.AddComponent<quelmar::LanguageItemView>();
    item.languageCode = code;
    item.text = label->WeakSelf<engine::Label>();
    item.selectedStateObjecs.push_back(selected->Weak());
    item.normalStateObjecs.push_back(normal->Weak());
    row.SetActive(true);
    return item;
  }

  // Non-owning pointers to the parts of the row made last; another MakeItem call overwrites them.
  engine::Label* label = nullptr;
  engine::SceneObject* selected = nullptr;
  engine::SceneObject* normal = nullptr;
};

struct SelectionCase {
  const char* selectedCode;
  bool selected;
};

class LanguageItemSelectionTest : public LanguageItemViewTest, public ::testing::WithParamInterface<SelectionCase> {};

// "VI" and "vi-VN" rule out case folding and prefix matching. On a mismatch the normal object is
// active, the selected one is not, and the label takes the normal colour.
TEST_P(LanguageItemSelectionTest, SelectedExactlyWhenTheCodeMatchesCaseSensitively) {
  auto& item = MakeItem("vi");
  item.SetSelectedState(GetParam().selectedCode);

  const bool expected = GetParam().selected;
  EXPECT_EQ(item.IsSelected(), expected);
  EXPECT_EQ(selected->ActiveSelf(), expected);
  EXPECT_EQ(normal->ActiveSelf(), !expected);
  EXPECT_EQ(label->color, expected ? item.selectedTextColor : item.normalTextColor);
}

INSTANTIATE_TEST_SUITE_P(Codes, LanguageItemSelectionTest,
                         ::testing::Values(SelectionCase{"vi", true}, SelectionCase{"VI", false},
                                           SelectionCase{"vi-VN", false}, SelectionCase{"", false},
                                           SelectionCase{"en-US", false}));

TEST_F(LanguageItemViewTest, EnablingShowsTheCurrentLanguage) {
  engine::LocalizationManager::SetCurrentLanguageCode("ru");
  auto& ru = MakeItem("ru");
  EXPECT_TRUE(ru.IsSelected());
  EXPECT_EQ(label->color, (engine::Color{1, 1, 1, 1})) << "white is the default selected colour";

  ru.Object().SetActive(false);
  // The language changes while the row is inactive, so the item can only learn of it when it is
  // enabled again.
  engine::LocalizationManager::SetCurrentLanguageCode("hi");
  ru.Object().SetActive(true);
  EXPECT_FALSE(ru.IsSelected());
  EXPECT_EQ(label->color, (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "grey is the default normal colour";
}

TEST_F(LanguageItemViewTest, WithoutAPopupATapSwitchesTheLanguageAtOnce) {
  auto& hindi = MakeItem("hi");
  hindi.Object().GetComponent<engine::Button>()->Tap();
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "hi");
}

// Relies on en-US being current once the table is set, which the ASSERT confirms. The counter
// subscribes after the item is built, so only the tap could raise it.
TEST_F(LanguageItemViewTest, ATapOnTheSelectedItemDoesNothing) {
  auto& english = MakeItem("en-US");
  ASSERT_TRUE(english.IsSelected());
  int changes = 0;
  auto counting = engine::LocalizationManager::SubscribeOnLocalize([&] { ++changes; });
  english.Object().GetComponent<engine::Button>()->Tap();
  EXPECT_EQ(changes, 0);
}

}  // namespace

/*
 * Checks that a label's font material follows the current language. A label with a localize
 * binding and the font material component is built over a test catalogue, the language is
 * switched, frames are run so the load can land, and the label's material address is compared.
 * Loads finish on a later frame, so a check for a changed material has to come after enough
 * frames. Besides the mapping from code to address, the tests cover overlapping loads, a disabled
 * component, a failed load and a label destroyed while its load is pending.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/assets/AddressableLoader.h"
#include "app/assets/LoaderTestFixture.h"
#include "app/services/localization/LocalizationFontMaterial.h"
#include "engine/localization/LabelBinding.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TranslationTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace {

constexpr const char* LATIN = "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat";
constexpr const char* VIETNAMESE = "Assets/Fonts/noto-sans-vi Material - Common.mat";
constexpr const char* CYRILLIC = "Assets/Fonts/noto-sans-ru Material - Common.mat";
constexpr const char* DEVANAGARI = "Assets/Fonts/NotoSansDevanagari_Condensed-Regular SDF-hi Common.mat";
// SetUp does not add this address to the catalogue, so a label that still holds it has had no
// language material applied.
constexpr const char* START_MATERIAL = "Assets/Fonts/Start.mat";

class LocalizationFontMaterialTest : public testsupport::LoaderTest {
 protected:
  void SetUp() override {
    engine::TranslationTable table;
    // French is in the table but has no material of its own, so switching to it is a real language
    // change that must leave the label's material alone.
    for (const char* code : {"en-US", "pt", "es", "vi", "ru", "hi", "fr"}) table.AddLanguage(code, code);
    engine::LocalizationManager::SetTable(std::move(table));
    // The four addresses share one font file because the tests compare addresses and not the
    // contents of the material.
    for (const char* address : {LATIN, VIETNAMESE, CYRILLIC, DEVANAGARI}) folder.AddFont(address, "font.ttf", 64);
    folder.WriteFile("font.ttf");
    OpenCatalogue();
  }

  // Each call overwrites the label field, so a test that makes two labels must keep the first
  // pointer itself.
  quelmar::LocalizationFontMaterial& MakeLabel(int materialType = 0) {
    auto& object = engine::SceneObject::Create("caption");
    // The object stays inactive while it is assembled, so the component first becomes active with
    // the start material, the binding and the material type already in place.
    object.SetActive(false);
    label = &object.AddComponent<engine::Label>();
    label->fontMaterial = START_MATERIAL;
    engine::Localize& binding = engine::AddLocalize(*label, "key_caption");
    auto& font = object.AddComponent<quelmar::LocalizationFontMaterial>(
        label->WeakSelf<engine::Label>(), binding.WeakSelf<engine::Localize>(), materialType);
    object.SetActive(true);
    return font;
  }

  static void Switch(const char* code) { engine::LocalizationManager::SetCurrentLanguageCode(code); }

  engine::Label* label = nullptr;
};

struct MaterialCase {
  const char* code;
  const char* address;
};

class LocalizationFontMaterialTableTest : public LocalizationFontMaterialTest,
                                          public ::testing::WithParamInterface<MaterialCase> {};

// The language is set before the label exists, so this covers the material picked up on
// activation, not a later switch. Checking the static lookup as well separates a wrong mapping
// from a load that was not applied.
TEST_P(LocalizationFontMaterialTableTest, EachLanguageGetsItsScriptsCommonMaterial) {
  Switch(GetParam().code);
  MakeLabel();
  RunFrames(3);
  EXPECT_EQ(label->fontMaterial, GetParam().address);
  EXPECT_EQ(quelmar::LocalizationFontMaterial::MaterialAddress(GetParam().code), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizationFontMaterialTableTest,
                         ::testing::Values(MaterialCase{"en-US", LATIN}, MaterialCase{"pt", LATIN},
                                           MaterialCase{"es", LATIN}, MaterialCase{"vi", VIETNAMESE},
                                           MaterialCase{"ru", CYRILLIC}, MaterialCase{"hi", DEVANAGARI}));

// A bare language, an added region or different letter case finds no address: "en" does not match
// "en-US", and "pt-BR" does not fall back to "pt".
TEST_F(LocalizationFontMaterialTest, CodesAreComparedExactly) {
  for (const char* code : {"en", "pt-BR", "VI", "", "fr"}) {
    EXPECT_EQ(quelmar::LocalizationFontMaterial::MaterialAddress(code), "") << code;
  }
}

TEST_F(LocalizationFontMaterialTest, SwitchingToVietnameseSwapsTheMaterialAndAnUnknownLanguageKeepsIt) {
  Switch("en-US");
  MakeLabel();
  RunFrames(3);
  ASSERT_EQ(label->fontMaterial, LATIN);

  Switch("vi");
  EXPECT_EQ(label->fontMaterial, LATIN) << "the material arrives on a later frame";
  RunFrames(3);
  EXPECT_EQ(label->fontMaterial, VIETNAMESE);

  Switch("fr");
  RunFrames(3);
  EXPECT_EQ(label->fontMaterial, VIETNAMESE);
}

TEST_F(LocalizationFontMaterialTest, AnotherMaterialKindNeverChangesTheLabel) {
  Switch("vi");
  MakeLabel(/*materialType=*/1);
  RunFrames(3);
  Switch("hi");
  RunFrames(3);
  EXPECT_EQ(label->fontMaterial, START_MATERIAL);
}

TEST_F(LocalizationFontMaterialTest, OnlyTheLastOfOverlappingLoadsIsApplied) {
  // With a latency of four frames a second switch can arrive while the first load is still
  // pending; the six frames below let the initial Latin load finish first.
  catalogue->SetLoadLatencyFrames(4);
  Switch("en-US");
  MakeLabel();
  RunFrames(6);
  ASSERT_EQ(label->fontMaterial, LATIN);

  // Vietnamese is a new load (4 frames); English back at once joins the finished load and would land
  // first, leaving the stale Vietnamese material last if both were applied.
  Switch("vi");
  RunFrames(1);
  Switch("en-US");
  // Eight more frames run well past the four that the Vietnamese load needs, so a stale result
  // would have shown up by the time of the check.
  RunFrames(8);
  EXPECT_EQ(label->fontMaterial, LATIN);
}

TEST_F(LocalizationFontMaterialTest, WhileDisabledItDoesNotFollowAndCatchesUpWhenEnabled) {
  Switch("en-US");
  auto& font = MakeLabel();
  RunFrames(3);
  font.SetEnabled(false);
  Switch("ru");
  RunFrames(3);
  EXPECT_EQ(label->fontMaterial, LATIN);

  font.SetEnabled(true);
  RunFrames(3);
  EXPECT_EQ(label->fontMaterial, CYRILLIC);
}

TEST_F(LocalizationFontMaterialTest, AMaterialThatCannotLoadLeavesTheLabelAsItIs) {
  Switch("en-US");
  auto& font = MakeLabel();
  RunFrames(3);
  // Setting the address directly bypasses the language lookup, which is how the test reaches an
  // address the catalogue does not hold.
  font.SetMaterial("Assets/Fonts/Missing.mat");
  RunFrames(3);
  EXPECT_EQ(label->fontMaterial, LATIN);
  EXPECT_TRUE(log.ContainsSubstring("Missing.mat"));
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u) << "the failure is handled, not left unobserved";
}

TEST_F(LocalizationFontMaterialTest, ALabelDestroyedWhileItsMaterialLoadsIsLeftAlone) {
  catalogue->SetLoadLatencyFrames(4);
  Switch("vi");
  MakeLabel();
  // The second MakeLabel call replaces the label field, so the first pointer is kept here to
  // destroy that object. It must not be read after the destroy.
  engine::Label* destroyed = label;
  MakeLabel();
  destroyed->Object().Destroy();
  RunFrames(6);
  // The shared load finished and reached the label still there; the destroyed one was skipped (the
  // sanitizer build checks it was not touched) without a failure or an error.
  EXPECT_EQ(label->fontMaterial, VIETNAMESE);
  for (const engine::LogRecord& record : log.Records()) EXPECT_NE(record.level, engine::LogLevel::Error) << record.text;
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
}

}  // namespace

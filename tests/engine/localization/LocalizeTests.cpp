/*
 * Checks the component that ties a label to a term and keeps its text and font material in step
 * with the current language. A binding resolves a primary term for the text and a secondary term
 * for the font, and passes the results to two setters. That happens when a setter is attached, a
 * term changes, the language switches or the binding is enabled again. After a language or term
 * change the binding raises its own event. Most tests count setter calls with a small recorder,
 * and the last two use a real Label.
 */
#include "engine/localization/Localize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/localization/LabelBinding.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Font paths are stored in the table as if they were translations, which is how a secondary term
// can pick a different font for each language.
constexpr const char* LATIN_FONT = "Fonts/Latin.mat";
constexpr const char* VIETNAMESE_FONT = "Fonts/Vietnamese.mat";

TranslationTable SampleTable() {
  TranslationTable table;
  table.AddLanguage("en-US", "English");
  table.AddLanguage("vi", "Tiếng Việt");
  table.SetTranslation("Time bomb", "en-US", "Time Bomb");
  table.SetTranslation("Time bomb", "vi", "Bom hẹn giờ");
  table.SetTranslation("Stun gun", "en-US", "Stun Gun");
  table.SetTranslation("Stun gun", "vi", "Súng điện");
  table.SetTranslation("home_time_bomb", "en-US", LATIN_FONT);
  table.SetTranslation("home_time_bomb", "vi", VIETNAMESE_FONT);
  return table;
}

// A label stand-in that records every text and font it was given.
struct RecordedLabel {
  std::vector<std::string> texts;
  std::vector<std::string> fonts;

  // The setters capture this, so the recorder must stay in place for as long as the binding may
  // call them.
  void Attach(Localize& binding) {
    binding.SetTextSetter([this](const std::string& text) { texts.push_back(text); });
    binding.SetSecondarySetter([this](const std::string& font) { fonts.push_back(font); });
  }
  std::string Text() const { return texts.empty() ? std::string() : texts.back(); }
  std::string Font() const { return fonts.empty() ? std::string() : fonts.back(); }
};

class LocalizeTests : public testsupport::EngineTest {
 protected:
  // The table comes before the bindings, so that a new binding finds its English text immediately.
  void SetUp() override { LocalizationManager::SetTable(SampleTable()); }

  Localize& AddBinding(SceneObject& object, std::string term, std::string secondary, RecordedLabel& label) {
    auto& binding = object.AddComponent<Localize>(std::move(term), std::move(secondary));
    // Attaching a setter delivers the current result at once. Tests that count later calls
    // therefore clear the recorder first.
    label.Attach(binding);
    return binding;
  }
};

TEST_F(LocalizeTests, ALanguageSwitchRetranslatesEveryBoundLabelOnce) {
  RecordedLabel first, second;
  AddBinding(SceneObject::Create("First"), "Time bomb", "", first);
  AddBinding(SceneObject::Create("Second"), "Stun gun", "", second);
  // Drops the English texts delivered on attachment, leaving exactly what the switch causes.
  first.texts.clear();
  second.texts.clear();

  LocalizationManager::SetCurrentLanguageCode("vi");

  EXPECT_EQ(first.texts, (std::vector<std::string>{"Bom hẹn giờ"}));
  EXPECT_EQ(second.texts, (std::vector<std::string>{"Súng điện"}));
}

TEST_F(LocalizeTests, TheSecondaryTermGivesEachLanguageItsFontMaterial) {
  RecordedLabel label;
  auto& binding = AddBinding(SceneObject::Create("Tile"), "Time bomb", "home_time_bomb", label);
  // No frame has run and the language has not changed, so this value comes from attaching the
  // setter.
  EXPECT_EQ(label.Font(), LATIN_FONT);
  EXPECT_EQ(binding.SecondaryTranslation(), std::optional<std::string>(LATIN_FONT));

  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(label.Text(), "Bom hẹn giờ");
  EXPECT_EQ(label.Font(), VIETNAMESE_FONT);
}

TEST_F(LocalizeTests, ASecondaryTermWithoutTranslationLeavesTheFontAlone) {
  RecordedLabel label;
  auto& binding = AddBinding(SceneObject::Create("Tile"), "Time bomb", "home_time_bomb", label);
  label.fonts.clear();
  binding.SetSecondaryTerm("home_unknown_font");
  EXPECT_TRUE(label.fonts.empty());
  EXPECT_EQ(binding.SecondaryTranslation(), std::nullopt);
  EXPECT_EQ(label.Text(), "Time Bomb");
}

TEST_F(LocalizeTests, ChangingTheTermRetranslatesAtOnceEvenOnAnInactiveObject) {
  auto& object = SceneObject::Create("Title");
  // An inactive object is not left for later: the texts below are expected without activating it
  // or running a frame.
  object.SetActive(false);
  RecordedLabel label;
  auto& binding = AddBinding(object, "", "", label);
  binding.SetTerms("Stun gun", "home_time_bomb");
  EXPECT_EQ(binding.Translation(), "Stun Gun");
  EXPECT_EQ(label.Text(), "Stun Gun");
  EXPECT_EQ(label.Font(), LATIN_FONT);
  binding.SetTerm("Time bomb");
  EXPECT_EQ(label.Text(), "Time Bomb");
}

TEST_F(LocalizeTests, ATermWithoutTranslationShowsTheTermAndAnEmptyTermLeavesTheLabel) {
  RecordedLabel label;
  auto& binding = AddBinding(SceneObject::Create("Title"), "key_not_translated", "", label);
  EXPECT_EQ(label.Text(), "key_not_translated");
  label.texts.clear();
  // An empty term means there is nothing to show, and the setter is not called even with an empty
  // string, so text set by other means stays.
  binding.SetTerm("");
  EXPECT_TRUE(label.texts.empty());
  EXPECT_EQ(binding.Translation(), "");
}

TEST_F(LocalizeTests, ADisabledBindingCatchesUpWhenEnabledAgain) {
  RecordedLabel label;
  auto& binding = AddBinding(SceneObject::Create("Title"), "Time bomb", "", label);
  // While disabled the binding ignores the language switch. Enabling it again brings it up to date
  // with a single call and not one per missed change.
  binding.SetEnabled(false);
  label.texts.clear();
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_TRUE(label.texts.empty());
  binding.SetEnabled(true);
  EXPECT_EQ(label.texts, (std::vector<std::string>{"Bom hẹn giờ"}));
}

TEST_F(LocalizeTests, TheBindingsEventFollowsEachRetranslationAfterTheSetters) {
  RecordedLabel label;
  auto& binding = AddBinding(SceneObject::Create("Title"), "Time bomb", "home_time_bomb", label);
  std::vector<std::string> fontsAtEvent;
  // The handler records the font the label has at that moment. If the event came before the
  // setters, the first entry would still be the Latin font.
  auto subscription = binding.SubscribeOnLocalize([&] { fontsAtEvent.push_back(label.Font()); });
  LocalizationManager::SetCurrentLanguageCode("vi");
  // Changing the primary term alone raises the event again, and the font stays Vietnamese because
  // the secondary term is the same.
  binding.SetTerm("Stun gun");
  EXPECT_EQ(fontsAtEvent, (std::vector<std::string>{VIETNAMESE_FONT, VIETNAMESE_FONT}));
}

TEST_F(LocalizeTests, ADestroyedBindingNoLongerFollowsTheLanguage) {
  RecordedLabel label;
  auto& object = SceneObject::Create("Title");
  AddBinding(object, "Time bomb", "", label);
  object.Destroy();
  // Gives the removal a frame to complete before the language switches.
  RunFrames(1);
  label.texts.clear();
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_TRUE(label.texts.empty());
}

TEST_F(LocalizeTests, ASetterThatChangesTheTermEndsOnTheNewTermsText) {
  auto& binding = SceneObject::Create("Title").AddComponent<Localize>("Time bomb");
  std::vector<std::string> texts;
  // Attaching the setter calls it at once with the English text. Without this flag it would change
  // the term right there, before the part under test.
  bool armed = false;
  binding.SetTextSetter([&](const std::string& text) {
    texts.push_back(text);
    // The comparison with the old term stops the recursion: the nested call arrives with "Stun
    // gun" and changes nothing.
    if (armed && binding.Term() == "Time bomb") binding.SetTerm("Stun gun");
  });
  armed = true;
  int events = 0;
  auto subscription = binding.SubscribeOnLocalize([&] { ++events; });
  texts.clear();
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(binding.Translation(), "Súng điện");
  // The setter first gets the text of the old term, then the nested change delivers the new one.
  // The outer pass must not write its outdated text afterwards, and both together raise one event.
  EXPECT_EQ(texts, (std::vector<std::string>{"Bom hẹn giờ", "Súng điện"}));
  EXPECT_EQ(events, 1);
}

TEST_F(LocalizeTests, ABoundUiLabelTakesTheTextAndTheFontMaterial) {
  auto& label = SceneObject::Create("Title").AddComponent<Label>();
  // Creates the binding on the label's own object and connects both setters to the label's fields.
  auto& binding = AddLocalize(label, "Time bomb", "home_time_bomb");
  EXPECT_EQ(label.text, "Time Bomb");
  EXPECT_EQ(label.fontMaterial, LATIN_FONT);
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(label.text, "Bom hẹn giờ");
  EXPECT_EQ(label.fontMaterial, VIETNAMESE_FONT);
  EXPECT_EQ(&binding, label.Object().GetComponent<Localize>());
}

TEST_F(LocalizeTests, ABindingOutlivingItsLabelLeavesItAlone) {
  auto& labelObject = SceneObject::Create("Label");
  auto& label = labelObject.AddComponent<Label>();
  // The binding sits on an object of its own, so destroying the label's object leaves it alive and
  // still following the language.
  auto& binding = SceneObject::Create("Binding").AddComponent<Localize>("Time bomb");
  BindLabel(binding, label);
  labelObject.Destroy();
  RunFrames(1);
  LocalizationManager::SetCurrentLanguageCode("vi");
  // The label is gone by now, so the check reads the binding and does not touch the label
  // reference.
  EXPECT_EQ(binding.Translation(), "Bom hẹn giờ");
}

}  // namespace
}  // namespace engine

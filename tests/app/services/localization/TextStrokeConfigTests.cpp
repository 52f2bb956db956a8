/*
 * Checks that a text outline is drawn on a private copy of a label's font material, so other
 * labels on the same material keep their look. The first fixture builds a label with a stroke
 * component and loads no material; the second loads one from a catalogue, to show what the copy
 * takes over from it. Tests change the stroke through SetStroke, SetColorStroke or the label's
 * material address, then read the result from RuntimeMaterial.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assets/AddressableLoader.h"
#include "app/assets/LoaderTestFixture.h"
#include "app/services/localization/TextStrokeConfig.h"
#include "engine/assets/FontMaterial.h"
#include "engine/localization/LabelBinding.h"
#include "engine/localization/Localize.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "support/EngineFixture.h"

namespace {

constexpr const char* LATIN = "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat";
constexpr const char* VIETNAMESE = "Assets/Fonts/noto-sans-vi Material - Common.mat";

class TextStrokeConfigTest : public testsupport::EngineTest {
 protected:
  // A translated label with a stroke component, built inactive so the fields are set before creation.
  quelmar::TextStrokeConfig& MakeTitle(const std::string& key, bool withBinding = true) {
    auto& object = engine::SceneObject::Create("title");
    object.SetActive(false);
    label = &object.AddComponent<engine::Label>();
    label->fontMaterial = LATIN;
    // The component makes its copy only for a label with a translation binding, so tests that
    // expect a material need this one.
    if (withBinding) engine::AddLocalize(*label, "key_title");
    auto& stroke = object.AddComponent<quelmar::TextStrokeConfig>();
    stroke.key = key;
    stroke.outlineColor = {1, 0, 0, 1};
    stroke.faceDilate = 0.2f;
    stroke.outlineThickness = 0.3f;
    // Activation is the moment the component reads its fields: with a key it sets the stroke up
    // here, so a field assigned later would miss that first set-up.
    object.SetActive(true);
    return stroke;
  }

  // Points into the scene object MakeTitle built last and owns nothing; it is null until MakeTitle
  // has run.
  engine::Label* label = nullptr;
};

TEST_F(TextStrokeConfigTest, AKeyPutsTheStrokeOnALabelMaterialOfItsOwn) {
  auto& other = engine::SceneObject::Create("other").AddComponent<engine::Label>();
  other.fontMaterial = LATIN;

  auto& stroke = MakeTitle("title");
  auto material = stroke.RuntimeMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Address(), LATIN) << "the copy stands on the label's material";
  EXPECT_TRUE(material->IsKeywordEnabled("OUTLINE_ON"));
  EXPECT_FLOAT_EQ(material->GetFloat("_FaceDilate"), 0.2f);
  EXPECT_FLOAT_EQ(material->GetFloat("_OutlineWidth"), 0.3f);
  EXPECT_EQ(material->GetColor("_OutlineColor"), (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(log.Contains("[MATERIAL SHADER] Distance Field"));

  // The override is looked up per label, not per material address: both labels name the same
  // address, yet only the one with the stroke component gets the copy.
  EXPECT_EQ(quelmar::TextStrokeConfig::MaterialOverrideFor(*label), material);
  EXPECT_EQ(quelmar::TextStrokeConfig::MaterialOverrideFor(other), nullptr) << "a label sharing the material keeps it";
}

TEST_F(TextStrokeConfigTest, WithoutAKeyNothingIsSetUpAtCreation) {
  auto& stroke = MakeTitle("");
  EXPECT_EQ(stroke.RuntimeMaterial(), nullptr);
  // An explicit call does not depend on the key, so the copy that was skipped at creation is made
  // now.
  stroke.SetStroke();
  EXPECT_NE(stroke.RuntimeMaterial(), nullptr);
}

TEST_F(TextStrokeConfigTest, AColourOnALabelWithoutAStrokeStillMakesTheCopyAndColoursIt) {
  auto& stroke = MakeTitle("");
  stroke.SetColorStroke("#0E0045");

  auto material = stroke.RuntimeMaterial();
  ASSERT_NE(material, nullptr);
  // The hex digits are read in pairs: 0E is 14, 00 is 0 and 45 is 69, each divided by 255. With no
  // alpha digits given, alpha is 1.
  const engine::Color ink{0x0E / 255.0f, 0.0f, 0x45 / 255.0f, 1.0f};
  EXPECT_EQ(material->GetColor("_OutlineColor"), ink);
  EXPECT_EQ(stroke.outlineColor, ink);
  EXPECT_FALSE(material->IsKeywordEnabled("OUTLINE_ON")) << "a colour alone turns no outline on";
}

TEST_F(TextStrokeConfigTest, AWordThatIsNoColourIsLoggedAndChangesNothing) {
  auto& stroke = MakeTitle("title");
  stroke.SetColorStroke("bananas");

  EXPECT_TRUE(log.Contains("Invalid color string: bananas"));
  // Both the field and the copy still hold the red from MakeTitle, so a failed parse must leave
  // before either is written.
  EXPECT_EQ(stroke.outlineColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(stroke.RuntimeMaterial()->GetColor("_OutlineColor"), (engine::Color{1, 0, 0, 1}));
}

TEST_F(TextStrokeConfigTest, WithoutABindingThereIsNothingToStroke) {
  auto& stroke = MakeTitle("title", /*withBinding=*/false);
  stroke.SetStroke();
  stroke.SetColorStroke("bananas");
  EXPECT_EQ(stroke.RuntimeMaterial(), nullptr);
  EXPECT_FALSE(log.ContainsSubstring("Invalid color string")) << "no copy, so the colour is not even read";
}

TEST_F(TextStrokeConfigTest, TheStrokeFollowsTheLabelOntoANewMaterial) {
  auto& stroke = MakeTitle("title");
  stroke.SetColorStroke("white");
  // No frame runs between this change and the next call, so RuntimeMaterial itself has to notice
  // the new address and carry keyword, width and the latest colour over to a new copy.
  label->fontMaterial = VIETNAMESE;

  auto material = stroke.RuntimeMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Address(), VIETNAMESE);
  EXPECT_TRUE(material->IsKeywordEnabled("OUTLINE_ON"));
  EXPECT_FLOAT_EQ(material->GetFloat("_OutlineWidth"), 0.3f);
  EXPECT_EQ(material->GetColor("_OutlineColor"), (engine::Color{1, 1, 1, 1}));

  auto again = stroke.RuntimeMaterial();
  EXPECT_EQ(again, material) << "one copy per material, reused for later colours";
}

}  // namespace

namespace {

// With the label's material loaded, the stroke's material is a copy of it: the colour changes on the
// copy alone, and the outline that the material already draws stays on.
class TextStrokeConfigLoadedMaterialTest : public testsupport::LoaderTest {
 protected:
  void SetUp() override {
    folder.AddEntry({{"address", LATIN},
                     {"type", "font"},
                     {"file", "font.ttf"},
                     {"size", 64},
                     {"properties", {{"_OutlineWidth", 0.2}, {"_OutlineColor", "#FFFFFF"}}},
                     {"keywords", {"OUTLINE_ON"}}});
    // The entry and the file it names are both in place before the catalogue is opened and the
    // load starts.
    folder.WriteFile("font.ttf");
    OpenCatalogue();
    auto load = quelmar::AddressableLoader::LoadAssetAsync<engine::FontMaterial>(LATIN, quelmar::AssetGroup::Font);
    RunFrames(3);
    ASSERT_TRUE(load.IsCompleted());
    loaded = load.Result();
    ASSERT_NE(loaded, nullptr);
  }

  // Holds the shared material, so a test can compare it with the copy and see that its colour did
  // not change.
  std::shared_ptr<engine::FontMaterial> loaded;
};

TEST_F(TextStrokeConfigLoadedMaterialTest, AColourCopiesTheLoadedMaterialAndLeavesTheSharedOneAlone) {
  auto& object = engine::SceneObject::Create("title");
  auto& label = object.AddComponent<engine::Label>();
  label.fontMaterial = LATIN;
  engine::AddLocalize(label, "key_title");
  auto& stroke = object.AddComponent<quelmar::TextStrokeConfig>();

  stroke.SetColorStroke("#0E0045");

  auto material = stroke.RuntimeMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material.get(), loaded.get());
  EXPECT_TRUE(material->IsKeywordEnabled("OUTLINE_ON")) << "the material's own outline stays on";
  // The 0.2 comes from the catalogue entry: setting a colour must not push the component's own
  // outline thickness onto the copy.
  EXPECT_FLOAT_EQ(material->GetFloat("_OutlineWidth"), 0.2f);
  EXPECT_EQ(material->GetColor("_OutlineColor"), (engine::Color{0x0E / 255.0f, 0.0f, 0x45 / 255.0f, 1.0f}));
  EXPECT_EQ(loaded->GetColor("_OutlineColor"), (engine::Color{1, 1, 1, 1})) << "labels sharing it keep theirs";
}

}  // namespace

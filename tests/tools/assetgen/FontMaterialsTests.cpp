/*
 * Places fonts from made-up system folders into an output folder and checks the entry that
 * describes each material. Every test gets its own small tree under the temporary directory,
 * filled in SetUp and deleted whole in TearDown. The fonts are plain text, so these tests rely on
 * files being found and copied, not on their being usable fonts.
 */
#include "tools/assetgen/FontMaterials.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace content::generator;

class AssetGenFontMaterialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders must exist first, because an ofstream does not create them and would fail
    // without a word.
    fs::create_directories(_fonts / "second");
    std::ofstream(_fonts / "second" / "Heavy.ttf") << "font bytes";
    std::ofstream(_fonts / "Light.ttf") << "light font";
  }
  void TearDown() override { fs::remove_all(_root); }

  FontMaterialRecipe Material(std::vector<std::string> fonts) {
    FontMaterialRecipe material;
    material.address = "Assets/Fonts/Test Material.mat";
    material.fonts = std::move(fonts);
    material.size = 48;
    material.outlineWidth = 0.25f;
    material.outlineColor = "#0E0045FF";
    return material;
  }

  // `_root` must stay declared before the two paths below, since members are initialised in
  // declaration order and both are built from it.
  fs::path _root = fs::temp_directory_path() / ("quelmar-fonts-" + std::to_string(::getpid()));
  fs::path _fonts = _root / "system";
  fs::path _output = _root / "out";
};

TEST_F(AssetGenFontMaterialsTest, TheFirstNamedFontFoundIsCopiedOnceAndNamedByTheEntry) {
  const std::vector<fs::path> folders{_fonts, _fonts / "second"};
  // Heavy.ttf lies only in the second folder and Light.ttf in the first, so the order of the names
  // decides before the order of the folders.
  const auto first = PlaceFontMaterial(Material({"Missing.ttf", "Heavy.ttf", "Light.ttf"}), folders, _output);
  ASSERT_TRUE(first.entry.has_value());
  EXPECT_TRUE(first.copiedFile);
  EXPECT_EQ((*first.entry)["file"], "fonts/Heavy.ttf");
  EXPECT_EQ((*first.entry)["type"], "font");
  EXPECT_EQ((*first.entry)["size"], 48);
  EXPECT_EQ((*first.entry)["properties"]["_OutlineColor"], "#0E0045FF");
  EXPECT_FLOAT_EQ((*first.entry)["properties"]["_OutlineWidth"].get<float>(), 0.25f);
  std::ifstream copied(_output / "fonts" / "Heavy.ttf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "font bytes");

  // The copy from the first call is still in the output folder, so this one gives an entry but
  // copies nothing.
  const auto second = PlaceFontMaterial(Material({"Heavy.ttf"}), folders, _output);
  EXPECT_TRUE(second.entry.has_value());
  EXPECT_FALSE(second.copiedFile);
}

TEST_F(AssetGenFontMaterialsTest, AMaterialWithoutAnyFontOnTheMachineIsLeftOutWithAWarning) {
  const auto placed = PlaceFontMaterial(Material({"Nowhere.ttf", "Neither.ttf"}), {_fonts}, _output);
  EXPECT_FALSE(placed.entry.has_value());
  EXPECT_NE(placed.warning.find("Assets/Fonts/Test Material.mat"), std::string::npos);
  EXPECT_NE(placed.warning.find("Nowhere.ttf"), std::string::npos);
  EXPECT_FALSE(fs::exists(_output / "fonts"));
}

}  // namespace

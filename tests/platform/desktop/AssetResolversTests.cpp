/*
 * Checks how the catalogue in an asset folder is turned into lookups for sprites and fonts. The
 * fixture lays out real files, a test writes catalogue.json and calls SetAssetFolder, and the
 * lookups from Sprites and Fonts are then asked for addresses. A bad entry must yield an empty
 * result and a warning, while its neighbours still resolve.
 */
#include "platform/desktop/paint/AssetResolvers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using engine::LogLevel;
using engine::TempDirectory;

class AssetResolversTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder / "fonts");
    TempDirectory::WriteFile(folder / "a.png", "picture");
    TempDirectory::WriteFile(folder / "fonts" / "Font.ttf", "font");
    TempDirectory::WriteFile(temp.Path() / "secret.png", "not an asset");
    // The link's own path is inside the asset folder but its target is outside, so only following
    // the link shows where it leads.
    std::filesystem::create_symlink(temp.Path() / "secret.png", folder / "link.png");
  }
  // The asset folder is static state, so it is cleared to keep this test's folder out of later
  // ones.
  void TearDown() override { desktop::AssetResolvers::SetAssetFolder({}); }

  // Must stay above `folder`, whose initializer reads it: members are initialized in the order
  // they are declared.
  TempDirectory temp;
  std::filesystem::path folder = temp.Path() / "assets";
};

// Entries that once made the renderer read beside the asset folder, or abort the app, next to good ones.
TEST_F(AssetResolversTest, ResolvesOnlyCheckedPathsAndABadEntryCostsOnlyItsOwnAsset) {
  TempDirectory::WriteFile(folder / "catalogue.json", R"({"entries": [
    {"address": "Good", "type": "image", "file": "a.png"},
    {"address": "Escape", "type": "image", "file": "../secret.png"},
    {"address": "Absolute", "type": "image", "file": ")" + (temp.Path() / "secret.png").string() +
                                                          R"("},
    {"address": "Link", "type": "image", "file": "link.png"},
    {"address": 5, "type": "image", "file": "a.png"},
    {"address": "FileNotText", "type": "image", "file": 7},
    {"address": "Sheet", "type": "atlas", "file": "a.png", "sprites": [{"name": "Inside", "rect": [0, 0, 4, 4]}]},
    {"address": "Sheet2", "type": "atlas", "file": "a.png", "sprites": [{"name": "Out", "file": "../secret.png"}]},
    {"address": "Sheet3", "type": "atlas", "file": "a.png", "sprites": [{"name": 3}]},
    {"address": "Font.mat", "type": "font", "file": "fonts/Font.ttf", "size": 40,
     "properties": {"_OutlineWidth": 0.2, "_OutlineColor": "#FF0000"}, "keywords": ["OUTLINE_ON"]},
    {"address": "BadFont.mat", "type": "font", "file": "fonts/Font.ttf", "size": "big"}
  ]})");
  // Created before the folder is set, so that warnings from loading the catalogue are counted as
  // well.
  engine::LogCapture log;
  desktop::AssetResolvers::SetAssetFolder(folder);

  auto sprites = desktop::AssetResolvers::Sprites();
  auto fonts = desktop::AssetResolvers::Fonts();

  ASSERT_TRUE(sprites("Good"));
  EXPECT_EQ(std::filesystem::path(sprites("Good")->file), std::filesystem::canonical(folder / "a.png"));
  for (const char* refused : {"Escape", "Absolute", "Link", "FileNotText", "Sheet2/Out", "Out"}) {
    EXPECT_FALSE(sprites(refused)) << refused;
  }
  // A sprite in an atlas is looked up as the atlas's address, a slash and its own name.
  ASSERT_TRUE(sprites("Sheet/Inside"));
  EXPECT_EQ(sprites("Sheet/Inside")->rect->width, 4);
  ASSERT_TRUE(fonts("Font.mat"));
  EXPECT_EQ(fonts("Font.mat")->pointSize, 40);
  EXPECT_FLOAT_EQ(fonts("Font.mat")->outlineWidth, 0.2f);
  EXPECT_FLOAT_EQ(fonts("Font.mat")->outlineColor.r, 1.0f);
  EXPECT_FALSE(fonts("BadFont.mat"));
  // One for each bad entry: Escape, Absolute, Link, the numeric address, FileNotText, Sheet2's
  // sprite, Sheet3's sprite and BadFont.mat.
  EXPECT_EQ(log.Count(LogLevel::Warning), 8u);
  bool named = false;
  for (const auto& record : log.Records()) named = named || record.text.find("('Escape')") != std::string::npos;
  EXPECT_TRUE(named) << "each refusal names its asset";
}

TEST_F(AssetResolversTest, AManifestThatIsNotJsonLeavesEveryPictureOutWithAWarning) {
  // The text breaks off inside the array, so no entry can be read. The manifest fails as a whole,
  // with one warning and no exception.
  TempDirectory::WriteFile(folder / "catalogue.json", "{\"entries\": [");
  engine::LogCapture log;
  desktop::AssetResolvers::SetAssetFolder(folder);
  EXPECT_FALSE(desktop::AssetResolvers::Sprites()("Good"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace

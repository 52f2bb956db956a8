/*
 * Loads the asset data from disk, first as shipped and then with one part broken at a time. Each
 * broken case parses the shipped JSON afresh, changes it in memory, writes it to a temporary file
 * and expects LoadAssetData to throw an error that names the changed part. The cases therefore
 * depend on the shipped data holding the entries they edit.
 */
#include "tools/assetgen/AssetData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using content::generator::LoadAssetData;
using nlohmann::json;

json RealData() {
  std::ifstream in(QUELMAR_ASSET_DATA);
  return json::parse(in);
}

class AssetGenAssetDataFileTest : public ::testing::Test {
 protected:
  // Removing a file that does not exist is not an error, so tests that never call Write can share
  // this fixture.
  void TearDown() override { fs::remove(_file); }
  fs::path Write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the loader.
    std::ofstream(_file) << text;
    return _file;
  }
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  fs::path _file = fs::temp_directory_path() / ("quelmar-asset-data-" + std::to_string(::getpid()) + ".json");
};

TEST_F(AssetGenAssetDataFileTest, TheShippedDataLoadsWholly) {
  const auto data = LoadAssetData(QUELMAR_ASSET_DATA);
  for (const auto& items : data.items) EXPECT_EQ(items.size(), 10u);
  EXPECT_EQ(data.backgrounds.size(), 10u);
  EXPECT_FALSE(data.sounds.empty());
  EXPECT_EQ(data.fontMaterials.size(), 8u);
}

struct BrokenData {
  std::string name;
  std::function<void(json&)> breakIt;
  std::string mentioned;  // the error names the faulty part
};

class AssetGenBrokenAssetDataTest : public AssetGenAssetDataFileTest,
                                    public ::testing::WithParamInterface<BrokenData> {};

TEST_P(AssetGenBrokenAssetDataTest, IsRefusedWithAnErrorNamingThePart) {
  json data = RealData();
  GetParam().breakIt(data);
  const fs::path file = Write(data.dump());
  try {
    LoadAssetData(file);
    // FAIL records the failure and returns from the test without throwing, so the handler below
    // sees only what LoadAssetData threw.
    FAIL() << "accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().mentioned), std::string::npos) << error.what();
  }
}

// The size cases work from the shipped counts of ten: erasing one gun leaves nine, and appending a
// copy of the first background style makes eleven. Each name becomes part of a test name, so it
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetGenBrokenAssetDataTest,
    ::testing::Values(
        BrokenData{"NineGuns", [](json& d) { d["items"]["Gun"].erase(0); }, "items.Gun"},
        BrokenData{"NoKind", [](json& d) { d["items"]["Bomb"][2].erase("kind"); }, "items.Bomb[2]"},
        BrokenData{"BadColour", [](json& d) { d["items"]["StunGun"][0]["colors"]["body"] = "blue"; },
                   "StunGun[0].body"},
        BrokenData{"PatternWithoutNumber", [](json& d) { d["modes"]["Gun"]["spritePattern"] = "Other_Gameplay_Gun"; },
                   "{0}"},
        BrokenData{"NoSounds", [](json& d) { d.erase("sounds"); }, "sounds"},
        BrokenData{"SoundWithoutFile", [](json& d) { d["sounds"][0].erase("file"); }, "sounds[0]"},
        BrokenData{"NumberAsText", [](json& d) { d["sounds"][0]["numbers"]["boomHz"] = "loud"; }, "boomHz"},
        BrokenData{"ElevenBackgrounds",
                   [](json& d) { d["gunBackgrounds"]["styles"].push_back(d["gunBackgrounds"]["styles"][0]); },
                   "styles"},
        BrokenData{"MaterialWithoutFont", [](json& d) { d["fonts"]["materials"][0]["fonts"] = json::array(); },
                   "materials[0]"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AssetGenAssetDataFileTest, TextThatIsNotJsonIsRefused) {
  EXPECT_THROW(LoadAssetData(Write("{ items: ")), std::runtime_error);
  EXPECT_THROW(LoadAssetData(fs::temp_directory_path() / "no-such-quelmar-data.json"), std::runtime_error);
}

TEST(AssetGenFillPatternTest, PutsTheNumberInPlaceOfTheMarker) {
  EXPECT_EQ(content::generator::FillPattern("Other_Gameplay_Gun{0}", 3), "Other_Gameplay_Gun3");
  EXPECT_EQ(content::generator::FillPattern("Gun_{0}.wav", 10), "Gun_10.wav");
}

}  // namespace

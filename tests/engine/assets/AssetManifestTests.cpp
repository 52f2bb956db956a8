/*
 * Checks that loading an asset manifest works entry by entry: a bad entry becomes a problem in the
 * report and a line in the log, while its neighbours still reach the catalogue. The fixture
 * prepares a temporary folder with one good sound, a test adds its own entries or links, and Load
 * writes the manifest just before the catalogue reads it. A table covers the entries that are
 * refused one at a time. The single tests cover links, paths with dot segments, an address already
 * taken, and manifests that cannot be read at all.
 */
#include "engine/assets/AssetManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "support/EngineFixture.h"

namespace {

using engine::CatalogueFolder;
using nlohmann::json;

class AssetManifestTest : public testsupport::EngineTest {
 protected:
  // The entry listed here takes index 0, so the first entry a test adds has index 1. other.wav is
  // on disk but no entry names it yet, which leaves it free for the tests.
  AssetManifestTest() : folder(CatalogueFolder::Temporary()) {
    folder.WriteFile("sounds/good.wav");
    folder.WriteFile("sounds/other.wav");
    folder.AddSound("Assets/Sounds/Good.wav", "sounds/good.wav");
  }

  // Writes the manifest as late as possible, so that it holds the entries a test added after
  // construction. Tests that need an absent or broken manifest call LoadManifest themselves, since
  // this would write a valid one first.
  engine::ManifestReport Load(engine::AssetCatalogue& into) {
    folder.WriteManifest();
    return into.LoadManifest(folder.Root());
  }

  CatalogueFolder folder;
  engine::AssetCatalogue catalogue;
};

struct BadEntryCase {
  std::string name;
  // Raw JSON, so that a case can leave out a key or not be an object at all.
  json entry;
  std::string reason;  // part of the reported reason
};

class AssetManifestBadEntryTest : public AssetManifestTest, public testing::WithParamInterface<BadEntryCase> {};

TEST_P(AssetManifestBadEntryTest, IsReportedWithItsAddressAndTheOtherEntriesStillLoad) {
  const auto& c = GetParam();
  // The bad entry goes between two good ones: Good.wav is 0, this is 1, After.wav is 2. Finding
  // After.wav in the catalogue then proves that loading went on past the failure.
  folder.AddEntry(c.entry);
  folder.AddSound("Assets/Sounds/After.wav", "sounds/other.wav");
  auto report = Load(catalogue);

  ASSERT_TRUE(report.read);
  // Has to be an ASSERT, because problems[0] is read next and would be out of range in an empty
  // list.
  ASSERT_EQ(report.problems.size(), 1u);
  const auto& problem = report.problems[0];
  EXPECT_EQ(problem.index, 1u);
  EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << problem.reason;
  // contains is false for a JSON array as well as for an object without the key, so NoAddress and
  // NotAnObject both skip these checks and are identified by their index alone.
  if (c.entry.contains("address")) {
    EXPECT_EQ(problem.address, c.entry["address"].get<std::string>());
    EXPECT_TRUE(log.ContainsSubstring("'" + problem.address + "'"));
  }
  EXPECT_TRUE(log.ContainsSubstring("Asset catalogue: entry 1"));
  EXPECT_EQ(report.added, 2u);
  EXPECT_TRUE(catalogue.Contains("Assets/Sounds/Good.wav"));
  EXPECT_TRUE(catalogue.Contains("Assets/Sounds/After.wav"));
}

// The result becomes part of the test's name, so GoogleTest requires it to be unique in the suite
// and made of letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<BadEntryCase>& info) { return info.param.name; }

// Duplicate reuses the address the fixture listed at index 0, so it is the later entry that gets
// reported. InnerEscape goes down one folder and up two, which ends one level above the root
// although it starts inside. Where an atlas or font case gives a file, that file exists, so the
// reason found must concern the sprite, rect or property and not the disk.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetManifestBadEntryTest,
    testing::Values(
        BadEntryCase{
            "UnknownType", {{"address", "A/x"}, {"type", "sfx"}, {"file", "sounds/good.wav"}}, "unknown type 'sfx'"},
        BadEntryCase{
            "TemplateType", {{"address", "A/x"}, {"type", "template"}, {"file", "sounds/good.wav"}}, "unknown type"},
        BadEntryCase{"NoType", {{"address", "A/x"}, {"file", "sounds/good.wav"}}, "no \"type\""},
        BadEntryCase{"NoAddress", {{"type", "sound"}, {"file", "sounds/good.wav"}}, "no \"address\""},
        BadEntryCase{"NotAnObject", json::array({1, 2}), "not an object"},
        BadEntryCase{"NoFile", {{"address", "A/x"}, {"type", "sound"}}, "has no \"file\""},
        BadEntryCase{
            "FileNotOnDisk", {{"address", "A/x"}, {"type", "image"}, {"file", "images/none.png"}}, "does not exist"},
        BadEntryCase{"Duplicate",
                     {{"address", "Assets/Sounds/Good.wav"}, {"type", "sound"}, {"file", "sounds/other.wav"}},
                     "listed twice"},
        BadEntryCase{"ParentEscape",
                     {{"address", "A/x"}, {"type", "sound"}, {"file", "../../etc/passwd"}},
                     "outside the asset folder"},
        BadEntryCase{"InnerEscape",
                     {{"address", "A/x"}, {"type", "sound"}, {"file", "sounds/../../x.wav"}},
                     "outside the asset folder"},
        BadEntryCase{"AbsolutePath",
                     {{"address", "A/x"}, {"type", "sound"}, {"file", "/etc/passwd"}},
                     "not a path inside the asset folder"},
        BadEntryCase{"BadLength",
                     {{"address", "A/x"}, {"type", "sound"}, {"file", "sounds/good.wav"}, {"lengthSeconds", -1}},
                     "lengthSeconds"},
        BadEntryCase{"AtlasWithoutSprites", {{"address", "A/x"}, {"type", "atlas"}}, "non-empty \"sprites\""},
        BadEntryCase{"SpriteWithoutFileOrSheet",
                     {{"address", "A/x"}, {"type", "atlas"}, {"sprites", {{{"name", "s"}}}}},
                     "neither a \"file\" nor a \"rect\""},
        BadEntryCase{
            "SpriteListedTwice",
            {{"address", "A/x"},
             {"type", "atlas"},
             {"sprites", {{{"name", "s"}, {"file", "sounds/good.wav"}}, {{"name", "s"}, {"file", "sounds/good.wav"}}}}},
            "listed twice"},
        BadEntryCase{"EmptyRect",
                     {{"address", "A/x"},
                      {"type", "atlas"},
                      {"file", "sounds/good.wav"},
                      {"sprites", {{{"name", "s"}, {"rect", {0, 0, 0, 5}}}}}},
                     "empty \"rect\""},
        BadEntryCase{"BadColour",
                     {{"address", "A/x"},
                      {"type", "font"},
                      {"file", "sounds/good.wav"},
                      {"properties", {{"_OutlineColor", "purple"}}}},
                     "property '_OutlineColor'"}),
    CaseName);

TEST_F(AssetManifestTest, FileReachedThroughALinkOutOfTheFolderIsRefused) {
  auto outside = CatalogueFolder::Temporary("quelmar-outside");
  outside.WriteFile("secret.wav");
  // Neither path below contains "..", so the escape shows only once the links are resolved. In
  // linked/secret.wav the link is the directory and the last segment is an ordinary file, so
  // looking at the last segment alone would not catch it.
  std::filesystem::create_symlink(outside.Root() / "secret.wav", folder.Root() / "sounds/link.wav");
  std::filesystem::create_directory_symlink(outside.Root(), folder.Root() / "linked");
  folder.AddSound("A/link", "sounds/link.wav").AddSound("A/dir", "linked/secret.wav");
  auto report = Load(catalogue);
  ASSERT_EQ(report.problems.size(), 2u);
  for (const auto& problem : report.problems) {
    EXPECT_NE(problem.reason.find("outside the asset folder"), std::string::npos) << problem.Describe();
  }
  EXPECT_FALSE(catalogue.Contains("A/link"));
  EXPECT_FALSE(catalogue.Contains("A/dir"));
}

TEST_F(AssetManifestTest, PathsThatWanderButStayInsideAreAccepted) {
  // Goes down, up and down again and resolves to sounds/other.wav without rising above the root,
  // so ".." is not refused as such.
  folder.AddSound("A/wander", "sounds/../sounds/./other.wav");
  auto report = Load(catalogue);
  // The message tests for an empty list first, since problems[0] would be out of range if the
  // report were unclean for some other reason.
  EXPECT_TRUE(report.Clean()) << (report.problems.empty() ? "" : report.problems[0].Describe());
  EXPECT_TRUE(catalogue.Contains("A/wander"));
}

TEST_F(AssetManifestTest, LinksThatStayInsideTheFolderAreAccepted) {
  // A relative link target is resolved from the link's own directory, so this one leads to
  // sounds/other.wav.
  std::filesystem::create_symlink("other.wav", folder.Root() / "sounds/inside.wav");
  std::filesystem::create_directory_symlink(folder.Root() / "sounds", folder.Root() / "alias");
  folder.AddSound("A/file", "sounds/inside.wav").AddSound("A/dir", "alias/other.wav");
  auto report = Load(catalogue);
  EXPECT_TRUE(report.Clean()) << (report.problems.empty() ? "" : report.problems[0].Describe());
  EXPECT_TRUE(catalogue.Contains("A/file"));
  EXPECT_TRUE(catalogue.Contains("A/dir"));
}

TEST_F(AssetManifestTest, AddressAlreadyInTheCatalogueIsReportedAndTheFirstKept) {
  // Takes the address of the fixture's sound before the manifest is loaded. The two differ in
  // type, so TypeOf tells at the end which of them was kept.
  catalogue.RegisterTemplate("Assets/Sounds/Good.wav", [](engine::SceneObject&) {});
  auto report = Load(catalogue);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].reason, "the address is already in the catalogue");
  EXPECT_EQ(catalogue.TypeOf("Assets/Sounds/Good.wav"), engine::AssetType::Template);
}

// The same catalogue goes through four failing loads, so the one check for no addresses at the end
// covers them all.
TEST_F(AssetManifestTest, MissingOrBrokenManifestAddsNothingAndSaysWhy) {
  auto report = catalogue.LoadManifest(folder.Root());  // nothing written yet
  EXPECT_FALSE(report.read);
  EXPECT_NE(report.error.find("has no catalogue.json"), std::string::npos);

  folder.WriteFile("catalogue.json", "{ not json");
  report = catalogue.LoadManifest(folder.Root());
  EXPECT_FALSE(report.read);
  EXPECT_NE(report.error.find("not valid JSON"), std::string::npos);

  // This text parses as JSON, so the load gets past the syntax check and fails on the lack of an
  // "entries" list.
  folder.WriteFile("catalogue.json", R"({"files": []})");
  report = catalogue.LoadManifest(folder.Root());
  EXPECT_FALSE(report.read);

  report = catalogue.LoadManifest(folder.Root() / "nowhere");
  EXPECT_FALSE(report.read);
  EXPECT_TRUE(catalogue.Addresses().empty());
  // Exactly one of the four loads fails for this reason, hence a count of 1.
  EXPECT_EQ(log.Count("Asset catalogue: catalogue.json has no \"entries\" list; no entries were added."), 1u);
}

}  // namespace

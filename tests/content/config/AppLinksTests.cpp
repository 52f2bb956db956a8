/*
 * Checks how the link settings are read from a JSON file: the shipped file, small files written
 * for single faults, a listing page that has a query already, and a path with no file. Load
 * returns links and an error text together, and an empty error means success, so the error has to
 * be looked at before the links are used. The store address is not in the file as such but is made
 * from the listing page and the package id.
 */
#include "content/config/AppLinks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/engine/storage/TempDirectory.h"

namespace {

using content::AppLinksConfig;

TEST(AppLinksDefault, TheShippedFileGivesTheShareTextsPartsOnPlaceholderPages) {
  const auto result = AppLinksConfig::Load(AppLinksConfig::DefaultPath());
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(result.links.productName, "Quelmar");
  EXPECT_EQ(result.links.storeListingUrl, "https://store.example.com/apps/details?id=com.quelmar.app");
  EXPECT_EQ(result.links.privacyPolicyUrl, "https://example.com/quelmar/privacy-policy");
}

struct LinksCase {
  const char* name;
  std::string json;
  std::string errorPart;  // empty: the file is good
};

class AppLinksFileTest : public ::testing::TestWithParam<LinksCase> {
 protected:
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before Load opens it.
  std::filesystem::path Write(const std::string& text) {
    const auto path = directory.Path() / "links.json";
    std::ofstream(path) << text;
    return path;
  }
  engine::TempDirectory directory;
};

TEST_P(AppLinksFileTest, RefusesAFileWithAnyValueItCannotUseAndSaysWhich) {
  const auto result = AppLinksConfig::Load(Write(GetParam().json));
  if (GetParam().errorPart.empty()) {
    EXPECT_EQ(result.error, "");
    return;
  }
  EXPECT_NE(result.error.find(GetParam().errorPart), std::string::npos) << result.error;
  // A refused file gives neither address, even where one of its values was good by itself:
  // MissingName has a usable listing page, yet storeListingUrl stays empty.
  EXPECT_TRUE(result.links.privacyPolicyUrl.empty());
  EXPECT_TRUE(result.links.storeListingUrl.empty());
}

// One member of the JSON object without braces or outer commas, which the cases add around it.
const std::string GOOD_PAGE = R"("storeListingPage": "https://store.example.com/apps/details?hl=en")";

// In the last case the text com.q&x=1 would end the id parameter at the ampersand and add a
// parameter x to the store address.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppLinksFileTest,
    ::testing::Values(LinksCase{"Good",
                                R"({"productName": "Q", "packageId": "com.q", )" + GOOD_PAGE +
                                    R"(, "privacyPolicyUrl": "https://example.com/p"})",
                                ""},
                      LinksCase{"NotJson", "{", "is not JSON"}, LinksCase{"NotAnObject", "[]", "is not a JSON object"},
                      LinksCase{"MissingName",
                                R"({"packageId": "com.q", )" + GOOD_PAGE + R"(, "privacyPolicyUrl": "https://e.com"})",
                                "\"productName\""},
                      LinksCase{"PrivacyNotAWebPage",
                                R"({"productName": "Q", "packageId": "com.q", )" + GOOD_PAGE +
                                    R"(, "privacyPolicyUrl": "javascript:void"})",
                                "\"privacyPolicyUrl\""},
                      LinksCase{"PackageWithQueryCharacters",
                                R"({"productName": "Q", "packageId": "com.q&x=1", )" + GOOD_PAGE +
                                    R"(, "privacyPolicyUrl": "https://e.com"})",
                                "\"packageId\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppLinksStoreAddress, JoinsThePackageToAListingPageThatAlreadyHasAQuery) {
  engine::TempDirectory directory;
  const auto path = directory.Path() / "links.json";
  std::ofstream(path) << R"({"productName": "Q", "packageId": "com.q", )" << GOOD_PAGE
                      << R"(, "privacyPolicyUrl": "https://example.com/p"})";
  // The page ends in ?hl=en, so the id is joined with & and not with a second question mark.
  EXPECT_EQ(AppLinksConfig::Load(path).links.storeListingUrl, "https://store.example.com/apps/details?hl=en&id=com.q");
}

TEST(AppLinksMissingFile, IsReportedWithItsPath) {
  const auto result = AppLinksConfig::Load("/nonexistent/links.json");
  EXPECT_NE(result.error.find("/nonexistent/links.json"), std::string::npos);
}

}  // namespace

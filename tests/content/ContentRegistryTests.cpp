/*
 * Runs the whole content registration against an asset catalogue made new in each test and the
 * shared popup database, then checks both the returned report and what the two can find
 * afterwards. One test uses the default asset folder and is skipped where there is none. The other
 * two name a folder that does not exist, which shows that a failed manifest does not keep
 * templates, popups and translations from being registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/core/GameConstants.h"
#include "content/ContentRegistry.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/PopupDatabase.h"
#include "support/EngineFixture.h"

namespace {

class ContentRegistryTest : public testsupport::EngineTest {
 protected:
  // Each call builds a new options object, so a test can point assetFolder elsewhere on its own
  // copy.
  content::ContentOptions Options() const {
    content::ContentOptions options;
    options.rememberLanguage = false;
    return options;
  }
};

TEST_F(ContentRegistryTest, RegistersTheGeneratedAssetsTheLaunchTemplatesPopupsAndTranslations) {
  if (content::DefaultAssetFolder().empty()) GTEST_SKIP() << "no generated asset folder";
  engine::AssetCatalogue catalogue;
  auto& popups = engine::PopupDatabase::Instance();
  const content::ContentReport report = content::RegisterAll(catalogue, popups, Options());

  // Errors of the asset folder are kept in report.manifest, apart from refused templates and
  // translations, so each part is checked by itself.
  EXPECT_TRUE(report.manifest.Clean()) << report.manifest.error;
  EXPECT_GT(report.manifest.added, 0u);
  EXPECT_TRUE(report.translationsLoaded);
  EXPECT_TRUE(report.refusedTemplates.empty());
  EXPECT_TRUE(catalogue.Contains("Views/WelcomeView.prefab"));
  for (const char* font :
       {"Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat",
        "Assets/Fonts/noto-sans-vi Material - Common.mat", "Assets/Fonts/noto-sans-ru Material - Common.mat",
        "Assets/Fonts/NotoSansDevanagari_Condensed-Regular SDF-hi Common.mat"}) {
    EXPECT_TRUE(catalogue.Contains(font)) << font;
  }
  for (const char* popup : {"LanguagePopup", "LostInternetPopup", "MiniLoadingPopup"}) {
    EXPECT_TRUE(popups.Contains(popup)) << popup;
  }
  EXPECT_EQ(engine::LocalizationManager::Languages().size(), 6u);
}

TEST_F(ContentRegistryTest, ASecondCallReportsTheTemplatesAlreadyThere) {
  engine::AssetCatalogue catalogue;
  content::ContentOptions options = Options();
  options.assetFolder = "/nonexistent/quelmar-assets";
  content::RegisterAll(catalogue, engine::PopupDatabase::Instance(), options);
  const content::ContentReport again = content::RegisterAll(catalogue, engine::PopupDatabase::Instance(), options);
  // The first call put this template into the same catalogue, so the second finds the address
  // taken and lists it as refused instead of failing outright.
  EXPECT_NE(std::find(again.refusedTemplates.begin(), again.refusedTemplates.end(), "Views/WelcomeView.prefab"),
            again.refusedTemplates.end());
  EXPECT_FALSE(again.Clean());
}

TEST_F(ContentRegistryTest, AMissingAssetFolderIsReportedAndTheRestIsStillRegistered) {
  engine::AssetCatalogue catalogue;
  content::ContentOptions options = Options();
  options.assetFolder = "/nonexistent/quelmar-assets";
  const content::ContentReport report = content::RegisterAll(catalogue, engine::PopupDatabase::Instance(), options);

  // A missing folder raises no exception: read stays false and error says why.
  EXPECT_FALSE(report.manifest.read);
  EXPECT_FALSE(report.manifest.error.empty());
  EXPECT_FALSE(report.Clean());
  EXPECT_TRUE(catalogue.Contains("Views/WelcomeView.prefab"));
  EXPECT_TRUE(engine::PopupDatabase::Instance().Contains("LanguagePopup"));
  EXPECT_TRUE(report.translationsLoaded);
}

}  // namespace

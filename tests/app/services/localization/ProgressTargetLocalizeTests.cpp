/*
 * Checks the component that puts a translated word in front of a progress label's percentage. The
 * fixture installs a two-language table; each test builds a scene object, adds the component with
 * a translation key and runs one frame for it to act. The outcome is then read from the progress
 * target, its bound label or the log.
 */
#include <gtest/gtest.h>

#include "app/services/localization/ProgressTargetLocalize.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TranslationTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTarget.h"
#include "support/EngineFixture.h"

namespace {

class ProgressTargetLocalizeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::TranslationTable table;
    table.AddLanguage("en-US", "English");
    table.AddLanguage("vi", "Tiếng Việt");
    table.SetTranslation("key_loading", "en-US", "Loading");
    table.SetTranslation("key_loading", "vi", "Đang tải");
    engine::LocalizationManager::SetTable(std::move(table));
  }
};

TEST_F(ProgressTargetLocalizeTest, PutsTheTranslatedWordBeforeThePercentageOnceWhenFirstActivated) {
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  auto& object = engine::SceneObject::Create("progress");
  auto& label = object.AddComponent<engine::Label>();
  auto& progress = object.AddComponent<engine::ProgressTarget>();
  progress.BindLabel(label);
  progress.SetValue(0.42f);
  object.AddComponent<quelmar::ProgressTargetLocalize>("key_loading");
  RunFrames(1);

  EXPECT_EQ(progress.Prefix(), "Đang tải ");
  EXPECT_EQ(label.text, "Đang tải 42%");

  // A second frame under another language leaves the Vietnamese prefix standing: the word is fixed
  // by the language current at first activation, and later switches are not followed.
  engine::LocalizationManager::SetCurrentLanguageCode("en-US");
  RunFrames(1);
  EXPECT_EQ(progress.Prefix(), "Đang tải ") << "it acts once";
}

TEST_F(ProgressTargetLocalizeTest, WithoutAProgressTargetItLogsAndSetsNothing) {
  auto& object = engine::SceneObject::Create("progress");
  object.AddComponent<quelmar::ProgressTargetLocalize>("key_loading");
  RunFrames(1);
  EXPECT_TRUE(log.Contains("Missing component"));
}

}  // namespace

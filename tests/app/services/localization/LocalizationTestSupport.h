#pragma once
// Shared set-up of the language tests: the app's root, callback receiver and ads helper over one simulated
// native library (sdktest::SdkTest), a fresh data directory, a six-language table with "en-US" current,
// and a small language popup built in code and registered as "LanguagePopup".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sdk/SdkFixture.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/localization/LanguageItemView.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TranslationTable.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopupDatabase.h"
#include "tests/engine/storage/TempDirectory.h"

namespace localizationtest {

inline const std::vector<std::string> CODES = {"en-US", "pt", "es", "vi", "ru", "hi"};

inline engine::TranslationTable SixLanguages() {
  engine::TranslationTable table;
  const std::vector<std::string> names = {"English", "Português", "Español", "Tiếng Việt", "Русский", "हिन्दी"};
  for (std::size_t i = 0; i < CODES.size(); ++i) table.AddLanguage(CODES[i], names[i]);
  table.SetTranslation("key_next", "en-US", "Next");
  table.SetTranslation("key_next", "vi", "Tiếp");
  return table;
}

// Items for every code, each with a caption, a piece shown when selected and one shown otherwise.
inline void BuildTestLanguagePopup(engine::SceneObject& root) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  popup.showAnimation.durationSeconds = 0.1;
  popup.hideAnimation.durationSeconds = 0.1;
  for (const std::string& code : CODES) {
    auto& row = engine::SceneObject::Create(code, &root);
    row.AddComponent<engine::Button>();
    auto& caption = engine::SceneObject::Create("text", &row);
    auto& label = caption.AddComponent<engine::Label>();
    auto& selected = engine::SceneObject::Create("selectedStateObjecs", &row);
    auto& normal = engine::SceneObject::Create("normalStateObjecs", &row);
    auto& item = row.AddComponent<quelmar::LanguageItemView>();
    item.languageCode = code;
    item.text = label.WeakSelf<engine::Label>();
    item.selectedStateObjecs.push_back(selected.Weak());
    item.normalStateObjecs.push_back(normal.Weak());
  }
  auto& next = engine::SceneObject::Create("nextButton", &root).AddComponent<engine::Button>();
  auto& back = engine::SceneObject::Create("backButtonButton", &root).AddComponent<engine::Button>();
  auto& component = root.AddComponent<quelmar::LocalizationPopup>();
  component.nextButton = next.WeakSelf<engine::Button>();
  component.backButtonButton = back.WeakSelf<engine::Button>();
  component.GetReference();
}

class LocalizationTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
    engine::LocalizationManager::SetTable(SixLanguages());
    engine::PopupDatabase::Instance().Register("LanguagePopup", BuildTestLanguagePopup);
    sdktest::SdkTest::SetUp();
  }

  // Opens the popup as the loading sequence (mandatory) or the settings popup does, and lets it show.
  std::weak_ptr<quelmar::LocalizationPopup> Open(bool mandatory = false) {
    quelmar::CustomUIPopup* popup = quelmar::CustomUIPopup::FromDatabase("LanguagePopup");
    EXPECT_NE(popup, nullptr);
    if (popup == nullptr) return {};
    auto* component = popup->Object().GetComponent<quelmar::LocalizationPopup>();
    component->SetBackButtonVisible(!mandatory);
    quelmar::PopupStackManager::AddPopupToStack(popup, quelmar::KeepCurrent{}, 3326, "None");
    RunFor(0.3);
    return component->WeakSelf<quelmar::LocalizationPopup>();
  }

  static engine::SceneObject& Find(const std::weak_ptr<quelmar::LocalizationPopup>& popup, const std::string& name) {
    engine::SceneObject* found = popup.lock()->Object().FindDescendant(name);
    if (found == nullptr) throw std::runtime_error("no object named " + name);
    return *found;
  }
  static quelmar::LanguageItemView& Item(const std::weak_ptr<quelmar::LocalizationPopup>& popup,
                                         const std::string& code) {
    return *Find(popup, code).GetComponent<quelmar::LanguageItemView>();
  }
  static void TapItem(const std::weak_ptr<quelmar::LocalizationPopup>& popup, const std::string& code) {
    Find(popup, code).GetComponent<engine::Button>()->Tap();
  }
  static void Press(const std::weak_ptr<quelmar::LocalizationPopup>& popup, const std::string& button) {
    Find(popup, button).GetComponent<engine::Button>()->Tap();
  }
  static bool IsGone(const std::weak_ptr<quelmar::LocalizationPopup>& popup) {
    auto live = popup.lock();
    return !live || live->IsDestroyed();
  }

  // The analytics events of that name the native library received, as their parameter objects.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const auto& record : sim->RecordsNamed("LogEvent")) {
      if (record.args.value("eventName", "") == name) found.push_back(record.args["eventData"]);
    }
    return found;
  }

  // What the loading sequence does before the hand-over: loads the analytics record.
  void LoadAnalyticsRecord() {
    auto task = quelmar::ServiceLocator::Instance().Resolve<quelmar::AnalyticDataController>().Start();
    RunFrames(2);
    ASSERT_TRUE(task.IsCompleted());
  }

  static const std::string& Language() { return engine::LocalizationManager::CurrentLanguageCode(); }

  engine::TempDirectory dataDir;
};

}  // namespace localizationtest

#pragma once
// The home screens as the app runs them: the root and the callback receiver over one simulated native
// library with the documented remote defaults, the ads helper registered as the loading flow does, the
// app's translations, a catalogue of the mode preview atlases, and the content templates of the welcome
// view, the home screen, the item list and the settings popup. Every process-wide table is emptied before
// and after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets/AddressableLoader.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/home/GameViewInitializers.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "app/home/SelectModeViewController.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "app/views/BaseCustomUIView.h"
#include "app/views/PopupStackManager.h"
#include "app/views/SimpleViewController.h"
#include "content/config/RemoteConfigDefaults.h"
#include "content/localization/Translations.h"
#include "content/popups/LaunchPopups.h"
#include "content/popups/SettingPopupTemplate.h"
#include "content/views/LaunchViews.h"
#include "content/views/PreviewSelectItemViewTemplate.h"
#include "content/views/SelectModeViewTemplate.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "engine/device/Device.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/View.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace hometest {

inline constexpr const char* CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";

// The four preview atlases with the sprites the tiles ask for.
inline void AddPreviewAtlases(engine::CatalogueFolder& folder) {
  struct Atlas {
    std::string address, pattern, tile;
  };
  const std::vector<Atlas> atlases = {
      {"Assets/Sprites/SpriteAtlas/StunGunPreviews.spriteatlas", "Other_Gameplay_Taser", "Button_Select_Taser"},
      {"Assets/Sprites/SpriteAtlas/GunPreviews.spriteatlas", "Other_Gameplay_Gun", "Button_Select_Gun"},
      {"Assets/Sprites/SpriteAtlas/TimeBombPreviews.spriteatlas", "Other_Gameplay_TimeBomb", "Button_Select_TimeBomb"},
      {"Assets/Sprites/Gameplay/SpriteAtlas/HairClipperPreviews.spriteatlas", "Other_Gameplay_HairClipper",
       "Button_Select_HairClipper"},
  };
  int sheet = 0;
  for (const auto& atlas : atlases) {
    const std::string sheetFile = "atlases/" + std::to_string(sheet++) + ".png";
    folder.WritePngHeader(sheetFile, 2048, 2048);
    std::vector<engine::AtlasSpriteEntry> sprites;
    for (int number = 1; number <= 10; ++number) {
      sprites.push_back({atlas.pattern + std::to_string(number), "", engine::PixelRect{number * 100, 0, 100, 100}});
    }
    sprites.push_back({atlas.tile, "", engine::PixelRect{0, 1000, 470, 560}});
    folder.AddAtlas(atlas.address, sprites, sheetFile);
  }
}

class HomeTest : public testsupport::EngineTest {
 protected:
  HomeTest() : assets(engine::CatalogueFolder::Temporary("quelmar-home")) {}

  void SetUp() override {
    engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
    ASSERT_TRUE(content::Translations::Load());

    AddPreviewAtlases(assets);
    assets.WriteFile("sounds/click.wav");
    assets.AddSound(CLICK_SOUND, "sounds/click.wav", 0.1);
    catalogue = assets.Open();
    engine::AssetCatalogue::SetCurrent(catalogue);

    sim = quelmar::SimulatedNativeLibrary::Create(Eng());
    ASSERT_EQ(sim->LoadRemoteConfigDefaults(content::RemoteConfigDefaultsPath()), "");
    quelmar::GameSingleton::SetBridgeFactory([library = sim] { return library; });
    Eng().Scenes().RegisterScene("Home", [] {
      engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();
      engine::SceneObject::Create("PelkoSdkHelper").AddComponent<quelmar::PelkoSdkHelper>();
    });
    Eng().Scenes().LoadScene("Home");
    root = &quelmar::GameSingleton::Instance();
    ads = std::make_shared<quelmar::AdsHelper>(root->NativeBridgeShared());
    quelmar::ServiceLocator::Instance().Register<quelmar::AdsHelper>(ads);
    views = &quelmar::ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>();

    content::RegisterLaunchPopups(engine::PopupDatabase::Instance());
    content::RegisterSettingPopup(engine::PopupDatabase::Instance());
    // The interstitial callbacks reach the app through the receiver's frame; let it settle.
    RunFrames(1);
    sim->ClearRecords();
    log.Clear();
  }

  // A view made the way the loading sequence makes it: built asleep, registered under its id, then woken.
  engine::View& AddView(const std::string& objectName, void (*build)(engine::SceneObject&)) {
    auto& object = engine::SceneObject::Create(objectName);
    object.SetActive(false);
    build(object);
    auto* view = object.GetComponent<quelmar::BaseCustomUIView>();
    EXPECT_NE(view, nullptr);
    views->ViewRegister(std::string(view->ViewId()), *view);
    object.SetActive(true);
    return *view;
  }
  engine::View& AddHome() { return AddView("SelectModeView", content::BuildSelectModeView); }
  engine::View& AddPreview() { return AddView("PreviewSelectItemView", content::BuildPreviewSelectItemView); }
  engine::View& AddWelcome() { return AddView("WelcomeView", content::BuildWelcomeView); }

  // Shows `view` and lets its animation end.
  void ShowAndSettle(engine::View& view) {
    view.Show();
    RunFor(0.5);
  }

  static engine::SceneObject& Child(const engine::View& view, const std::string& name) {
    engine::SceneObject* found = view.Object().FindDescendant(name, false);
    EXPECT_NE(found, nullptr) << "no active '" << name << "' below " << view.Object().Name();
    return *found;
  }
  // A tap on the button of `name` below `view` (the object itself or the nearest button under it).
  static void Tap(const engine::View& view, const std::string& name) {
    engine::SceneObject& object = Child(view, name);
    auto* button = object.GetComponentInChildren<engine::Button>();
    ASSERT_NE(button, nullptr) << name << " has no button";
    button->Tap();
  }

  std::vector<std::string> Events(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& record : sim->RecordsNamed("LogEvent")) {
      if (record.args.at("eventName") == name) found.push_back(record.args.at("eventData").dump());
    }
    return found;
  }
  std::size_t Calls(const std::string& name) const { return sim->RecordsNamed(name).size(); }

  engine::TempDirectory dataDir;
  engine::CatalogueFolder assets;
  std::shared_ptr<engine::AssetCatalogue> catalogue;
  std::shared_ptr<quelmar::SimulatedNativeLibrary> sim;
  quelmar::GameSingleton* root = nullptr;
  std::shared_ptr<quelmar::AdsHelper> ads;
  quelmar::SimpleViewController* views = nullptr;
};

}  // namespace hometest

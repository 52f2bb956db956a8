#pragma once
// The gun screen as the app runs it, over the home fixture's root, simulated native library and ads: the
// gun view built from its template, the ten gun visuals and the flare from content, the background popup,
// and a catalogue with the gun sounds, the reload sound, the screen backgrounds and their thumbnails.
// OpenGun(i) opens gun i the way the item list does and waits until the gun has arrived.

#include <gtest/gtest.h>

#include <string>

#include "app/core/SoundType.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "app/modes/common/SoundConfig.h"
#include "app/modes/gun/GunController.h"
#include "app/modes/gun/GunGameViewController.h"
#include "app/modes/gun/OverlayUIController.h"
#include "content/items/GunTemplates.h"
#include "content/popups/BackgroundPopupTemplate.h"
#include "content/views/GunGameViewTemplate.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SkeletalAnimation.h"
#include "engine/media/SoundManager.h"
#include "engine/ui/Toggle.h"
#include "tests/app/home/HomeFixture.h"

namespace guntest {

inline std::string GunSound(int number) { return "Assets/SFX/GunSounds/Gun_" + std::to_string(number) + ".wav"; }
inline constexpr const char* RELOAD_SOUND = "Assets/SFX/GunSounds/Gun_Reload.wav";

class GunTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    for (int n = 1; n <= 10; ++n) {
      const std::string file = "sounds/gun" + std::to_string(n) + ".wav";
      assets.WriteFile(file);
      assets.AddSound(GunSound(n), file, 0.4);
      const std::string background = "backgrounds/" + std::to_string(n) + ".jpg";
      assets.WriteFile(background);
      assets.AddImage(quelmar::AtlasSpriteHelper::GunBackgroundAddress(n), background, 1080, 2340);
    }
    assets.WriteFile("sounds/reload.wav");
    assets.AddSound(RELOAD_SOUND, "sounds/reload.wav", 0.6);
    assets.WritePngHeader("atlases/thumbs.png", 2048, 1024);
    std::vector<engine::AtlasSpriteEntry> thumbnails;
    for (int n = 1; n <= 10; ++n) {
      thumbnails.push_back(
          {quelmar::AtlasSpriteHelper::PopupBackgroundSpriteName(n), "", engine::PixelRect{n * 200, 0, 200, 400}});
    }
    assets.AddAtlas(quelmar::AtlasSpriteHelper::BackgroundGunPopupPath, thumbnails, "atlases/thumbs.png");
    catalogue = assets.Open();
    engine::AssetCatalogue::SetCurrent(catalogue);
    ASSERT_TRUE(content::RegisterGunTemplates(*catalogue).empty());
    content::RegisterBackgroundPopup(engine::PopupDatabase::Instance());
    gunView = &AddView("GunGameView", content::BuildGunGameView);
    controller = gunView->Object().GetComponent<quelmar::GunGameViewController>();
    ASSERT_NE(controller, nullptr);
    ForgetSounds();
    sim->ClearRecords();
  }

  // Opens gun `index` (zero-based) as the item list does, then lets the gun and its effects load.
  quelmar::GunController& OpenGun(int index) {
    quelmar::SoundConfig config;
    config.id = index;
    config.type = quelmar::SoundType::GUN;
    controller->Init(config);
    gunView->Show();
    RunFor(0.5);
    quelmar::GunController* gun = controller->LoadedGun();
    EXPECT_NE(gun, nullptr);
    EXPECT_TRUE(gun != nullptr && gun->HasFlareTemplate() && gun->HasFireSound());
    ForgetSounds();
    sim->ClearRecords();
    return *gun;
  }

  void SelectMode(quelmar::FireMode mode) {
    auto toggle = controller->arrButton.at(static_cast<std::size_t>(mode)).lock();
    ASSERT_TRUE(toggle);
    toggle->PointerDown();
    toggle->PointerUp(true);
  }

  engine::Button& Fire() { return *controller->fireAera.lock(); }
  void Press() { Fire().PointerDown(); }
  void Release() { Fire().PointerUp(true); }
  void Tap() { Fire().Tap(); }

  // Shots heard since the gun arrived (each shot plays the gun's clip once).
  std::size_t ShotsOf(int number) const {
    std::size_t shots = 0;
    for (const auto& played : engine::SoundManager::Instance().History()) {
      shots += played.handle > _forgottenUpTo && played.address == GunSound(number);
    }
    return shots;
  }
  // From now on ShotsOf and ShotTimes count only sounds started after this call.
  void ForgetSounds() {
    const auto& history = engine::SoundManager::Instance().History();
    if (history.size() > 0) _forgottenUpTo = history.back().handle;
  }
  std::vector<double> ShotTimes(int number) const {
    std::vector<double> times;
    for (const auto& played : engine::SoundManager::Instance().History()) {
      if (played.handle > _forgottenUpTo && played.address == GunSound(number)) times.push_back(played.startTime);
    }
    return times;
  }
  std::string AmmoText() const { return controller->_ammoText.lock()->text; }
  bool ReloadOverlayShown() const { return quelmar::OverlayUIController::Instance().IsReloadUIShown(); }

  engine::View* gunView = nullptr;
  quelmar::GunGameViewController* controller = nullptr;

 private:
  std::int64_t _forgottenUpTo = 0;
};

}  // namespace guntest

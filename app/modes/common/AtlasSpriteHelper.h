#pragma once
// Turns picture requests (the preview of item n of a mode, its tile background, gun screen background n,
// background thumbnail n) into catalogue loads: it knows every atlas address and the naming pattern of
// the sprites inside. Loads go through AddressableLoader; nothing is cached here.

#include <memory>
#include <string>

#include "app/assets/AssetGroup.h"
#include "app/core/ModeType.h"
#include "engine/assets/Sprite.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace quelmar {

class AtlasSpriteHelper {
 public:
  AtlasSpriteHelper() = delete;

  static inline const std::string HairClipperPreviewsPath =
      "Assets/Sprites/Gameplay/SpriteAtlas/HairClipperPreviews.spriteatlas";
  static inline const std::string StunGunPreviewsPath = "Assets/Sprites/SpriteAtlas/StunGunPreviews.spriteatlas";
  static inline const std::string GunPreviewsPath = "Assets/Sprites/SpriteAtlas/GunPreviews.spriteatlas";
  static inline const std::string TimeBombPreviewsPath = "Assets/Sprites/SpriteAtlas/TimeBombPreviews.spriteatlas";
  static inline const std::string BackgroundGunPopupPath = "Assets/Sprites/SpriteAtlas/GunBackGrounds.spriteatlas";

  // The gun screen backgrounds that the first loading preloads.
  static constexpr int GUN_BACKGROUND_COUNT = 10;

  // The atlas of a mode's previews; empty for a value outside the four modes.
  static std::string GetSpriteAtlasPathByModeType(ModeType modeType);
  // The sprite names and the single-sprite address of the table of pictures; empty for an unknown mode.
  static std::string ItemPreviewSpriteName(ModeType modeType, int itemIndex);
  static std::string ItemPreviewBgSpriteName(ModeType modeType);
  static std::string GunBackgroundAddress(int number);
  static std::string PopupBackgroundSpriteName(int number);

  // One sprite out of an atlas, or null (atlas missing: error line; sprite missing: warning line, and the
  // reference taken on the atlas is given back). The loader's own failures fail the task.
  static engine::Task<std::shared_ptr<engine::Sprite>> LoadSpriteAsync(
      std::string atlasKey, std::string spriteName, AssetGroup group, engine::CancellationToken cancellationToken = {});
  // Loads an atlas into `group` and keeps it there; a failure fails the task.
  static engine::Task<void> PreloadSpriteAtlasAsync(std::string atlasKey, AssetGroup group,
                                                    engine::CancellationToken cancellationToken = {});

  // `itemIndex` as the callers pass it: item index + 1.
  static engine::Task<std::shared_ptr<engine::Sprite>> GetItemPreviewSprite(ModeType modeType, int itemIndex,
                                                                            AssetGroup group);
  static engine::Task<std::shared_ptr<engine::Sprite>> GetItemPreviewBgSprite(ModeType modeType, AssetGroup group);
  // Background `index` (zero-based) of the gun screen, a single sprite; failures fail the task.
  static engine::Task<std::shared_ptr<engine::Sprite>> GetBackGroundGun(int index);
  // The thumbnail of background `index` (zero-based) for the background list.
  static engine::Task<std::shared_ptr<engine::Sprite>> GetBackGroundPopup(int index);
  // Starts loading gun screen backgrounds 1 to 10 into UI_Common; nothing waits for them, and their
  // failures (already logged by the loader) are dropped.
  static void PreloadBackgroundGunGameplay();
};

}  // namespace quelmar

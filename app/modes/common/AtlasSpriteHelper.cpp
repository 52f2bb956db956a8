/*
 * Builds addresses and sprite names from a mode and a number, then hands them to the loader. The
 * preview and thumbnail getters pair an atlas path with a sprite name and go through
 * LoadSpriteAsync, which loads the atlas first and looks the sprite up inside it. Gun screen
 * backgrounds are separate image files and skip the atlas step. No state is kept between calls, so
 * a repeated request goes to the loader again.
 */
#include "app/modes/common/AtlasSpriteHelper.h"

#include "app/assets/AddressableLoader.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Log.h"

namespace quelmar {
namespace {

// Compares raw enum values, so a mode counts as known when it lies from StunGun to HairClipper
// inclusive. A mode added outside those bounds gets an empty preview name until the bounds are
// widened.
bool IsKnownMode(ModeType modeType) {
  const auto value = static_cast<std::int32_t>(modeType);
  return value >= static_cast<std::int32_t>(ModeType::StunGun) &&
         value <= static_cast<std::int32_t>(ModeType::HairClipper);
}

// Takes the address by value because the coroutine is started detached and may outlive the
// caller's temporary string.
engine::Task<void> LoadAndDrop(std::string address) {
  try {
    co_await AddressableLoader::LoadAssetAsync<engine::Sprite>(std::move(address), AssetGroup::UI_Common);
  } catch (...) {
    // Dropped on purpose: the loader has logged it, and a background that is missing later loads again.
  }
}

}  // namespace

std::string AtlasSpriteHelper::GetSpriteAtlasPathByModeType(ModeType modeType) {
  switch (modeType) {
    case ModeType::StunGun:
      return StunGunPreviewsPath;
    case ModeType::Gun:
      return GunPreviewsPath;
    case ModeType::Bomb:
      return TimeBombPreviewsPath;
    case ModeType::HairClipper:
      return HairClipperPreviewsPath;
  }
  return {};
}

// The number is appended unchanged, with no shift from zero-based to one-based: Gun with 3 gives
// "Other_Gameplay_Gun3", the picture of the item at index 2.
std::string AtlasSpriteHelper::ItemPreviewSpriteName(ModeType modeType, int itemIndex) {
  if (!IsKnownMode(modeType)) return {};
  const std::string number = std::to_string(itemIndex);
  switch (modeType) {
    case ModeType::StunGun:
      return "Other_Gameplay_Taser" + number;
    case ModeType::Gun:
      return "Other_Gameplay_Gun" + number;
    case ModeType::Bomb:
      return "Other_Gameplay_TimeBomb" + number;
    case ModeType::HairClipper:
      return "Other_Gameplay_HairClipper" + number;
  }
  return {};
}

std::string AtlasSpriteHelper::ItemPreviewBgSpriteName(ModeType modeType) {
  switch (modeType) {
    case ModeType::StunGun:
      return "Button_Select_Taser";
    case ModeType::Gun:
      return "Button_Select_Gun";
    case ModeType::Bomb:
      return "Button_Select_TimeBomb";
    case ModeType::HairClipper:
      return "Button_Select_HairClipper";
  }
  return {};
}

std::string AtlasSpriteHelper::GunBackgroundAddress(int number) {
  return "Assets/Sprites/Gameplay/Gun/BackGrounds/Other_Gameplay_Gun_Background" + std::to_string(number) + ".jpg";
}

std::string AtlasSpriteHelper::PopupBackgroundSpriteName(int number) {
  return "Other_PopupBackground_Background" + std::to_string(number);
}

engine::Task<std::shared_ptr<engine::Sprite>> AtlasSpriteHelper::LoadSpriteAsync(
    std::string atlasKey, std::string spriteName, AssetGroup group, engine::CancellationToken cancellationToken) {
  // The key is copied here, not moved, since the log lines and the release below still need it.
  auto atlas = co_await AddressableLoader::LoadAssetAsync<engine::SpriteAtlas>(atlasKey, group, cancellationToken);
  if (!atlas) {
    engine::Log::Error("[AtlasSpriteHelper] Không load được atlas: " + atlasKey);
    co_return nullptr;
  }
  auto sprite = atlas->GetSprite(spriteName);
  if (!sprite) {
    engine::Log::Warning("[AtlasSpriteHelper] Không tìm thấy sprite '" + spriteName + "' trong atlas '" + atlasKey +
                         "'.");
    AddressableLoader::ReleaseAsset(atlasKey);
    co_return nullptr;
  }
  // On success the atlas reference is not given back here; it stays held under the key in the
  // caller's group.
  co_return sprite;
}

engine::Task<void> AtlasSpriteHelper::PreloadSpriteAtlasAsync(std::string atlasKey, AssetGroup group,
                                                              engine::CancellationToken cancellationToken) {
  // The loaded atlas is discarded, so a null result passes without a log line here, unlike in
  // LoadSpriteAsync.
  co_await AddressableLoader::LoadAssetAsync<engine::SpriteAtlas>(std::move(atlasKey), group, cancellationToken);
}

engine::Task<std::shared_ptr<engine::Sprite>> AtlasSpriteHelper::GetItemPreviewSprite(ModeType modeType, int itemIndex,
                                                                                      AssetGroup group) {
  return LoadSpriteAsync(GetSpriteAtlasPathByModeType(modeType), ItemPreviewSpriteName(modeType, itemIndex), group);
}

engine::Task<std::shared_ptr<engine::Sprite>> AtlasSpriteHelper::GetItemPreviewBgSprite(ModeType modeType,
                                                                                        AssetGroup group) {
  return LoadSpriteAsync(GetSpriteAtlasPathByModeType(modeType), ItemPreviewBgSpriteName(modeType), group);
}

engine::Task<std::shared_ptr<engine::Sprite>> AtlasSpriteHelper::GetBackGroundGun(int index) {
  // Files are numbered from 1, so index 0 asks for "Other_Gameplay_Gun_Background1.jpg".
  return AddressableLoader::LoadAssetAsync<engine::Sprite>(GunBackgroundAddress(index + 1), AssetGroup::UI_Common);
}

engine::Task<std::shared_ptr<engine::Sprite>> AtlasSpriteHelper::GetBackGroundPopup(int index) {
  // Shifts in the same way as the full-size background: index 4 looks up
  // "Other_PopupBackground_Background5", which keeps thumbnail and background in step.
  return LoadSpriteAsync(BackgroundGunPopupPath, PopupBackgroundSpriteName(index + 1), AssetGroup::UI_Common);
}

void AtlasSpriteHelper::PreloadBackgroundGunGameplay() {
  // Each load is detached, so the loop does not wait for one picture before starting the next, and
  // one failure leaves the others running.
  for (int number = 1; number <= GUN_BACKGROUND_COUNT; ++number) LoadAndDrop(GunBackgroundAddress(number)).Forget();
}

}  // namespace quelmar

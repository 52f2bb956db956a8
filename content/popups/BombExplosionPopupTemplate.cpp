/*
 * Builds the explosion popup as layers added back to front: a nearly opaque overlay, a square
 * video surface, a crack picture at 35% opacity and a button. The raw image and the video player
 * sit on one object and share one texture, so what the player draws is what the image shows. The
 * explosion component comes last because it is handed weak references to the finished parts.
 */
#include "content/popups/BombExplosionPopupTemplate.h"

#include <memory>
#include <string>

#include "app/core/GameConstants.h"
#include "app/modes/bomb/BombExplosionPopup.h"
#include "app/views/CustomUIPopup.h"
#include "content/localization/TermKeys.h"
#include "content/views/TemplateKit.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RawImage.h"

namespace content {
namespace {

constexpr std::string_view CRACK = "Assets/Sprites/Effects/Broken_Screen_Crack.png";
constexpr float VIDEO_SIZE = 1080.0f;

}  // namespace

void BuildBombExplosionPopup(engine::SceneObject& root) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  // Only the button closes it: the back key must not skip the explosion.
  popup.hideOnBackButton = false;
  popup.blockBackButton = true;
  popup.showAnimation = {engine::ViewAnimationKind::Fade, 0.15, 1.0f};
  popup.hideAnimation = {engine::ViewAnimationKind::Fade, 0.2, 1.0f};

  auto& overlay = kit::Stretched(root, "overlay");
  kit::AddImage(overlay, "", kit::Rgb(0x02, 0x01, 0x03, 0.96f));
  popup.SetOverlay(overlay);

  auto& displayObject = kit::Placed(root, "videoDisplay", {0.5f, 0.5f}, {VIDEO_SIZE, VIDEO_SIZE}, {0.0f, 120.0f});
  auto& display = displayObject.AddComponent<engine::RawImage>();
  // Zero alpha keeps the square invisible as built, before its texture holds a frame.
  display.color = {0, 0, 0, 0};
  display.hitTestTarget = false;
  auto& player = displayObject.AddComponent<engine::VideoPlayer>();
  display.texture = std::make_shared<engine::VideoTexture>();
  // Both sides must point at the same texture object; a second one here would leave the image
  // showing nothing from the player.
  player.targetTexture = display.texture;

  auto& crack = kit::Stretched(root, "crackImage");
  kit::AddImage(crack, CRACK, kit::Rgb(0xFF, 0xFF, 0xFF, 0.35f)).hitTestTarget = false;

  engine::Button& close = kit::CaptionButton(root, "hidePopupButton", TermKeys::PLAY_AGAIN, {0.5f, 0.0f},
                                             {720.0f, 190.0f}, {0.0f, 380.0f}, kit::GOLD);
  // Inactive as built; the explosion component gets a reference below, through which it can still
  // reach the hidden button.
  close.Object().SetActive(false);

  auto& explosion = root.AddComponent<quelmar::BombExplosionPopup>();
  explosion.crackImage = crack.Weak();
  explosion.videoPlayer = player.WeakSelf<engine::VideoPlayer>();
  explosion.videoDisplay = display.WeakSelf<engine::RawImage>();
  explosion.hidePopupButton = close.WeakSelf<engine::Button>();
}

void RegisterBombExplosionPopup(engine::PopupDatabase& popups) {
  popups.Register(std::string(quelmar::GameConstants::POPUP_BOMB_EXPLOSION_NAME), BuildBombExplosionPopup);
}

}  // namespace content

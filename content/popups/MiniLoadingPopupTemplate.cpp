#include "app/views/CustomUIPopup.h"
#include "content/localization/TermKeys.h"
#include "content/popups/LaunchPopups.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/tween/Tween.h"

namespace content {

void BuildMiniLoadingPopup(engine::SceneObject& root) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  // Only the game view that asked for it closes it, once its item has loaded.
  popup.hideOnBackButton = false;
  popup.showAnimation = {engine::ViewAnimationKind::Fade, 0.12, 1.0f};
  popup.hideAnimation = {engine::ViewAnimationKind::Fade, 0.12, 1.0f};

  auto& overlay = kit::Stretched(root, "overlay");
  kit::AddImage(overlay, "", kit::Rgb(0x05, 0x02, 0x14, 0.5f));
  popup.SetOverlay(overlay);

  auto& card = kit::Placed(root, "card", {0.5f, 0.5f}, {480.0f, 400.0f});
  kit::AddImage(card, sprites::PANEL_SMALL);

  auto& spinner = kit::Placed(card, "spinner", {0.5f, 0.5f}, {170.0f, 170.0f}, {0.0f, 50.0f});
  kit::AddImage(spinner, sprites::SPINNER, kit::BLUE, true);
  // A fresh instance is built for every opening and the tween ends with the spinner's object.
  engine::Tween::Rotate(spinner, {0.0f, 0.0f, -360.0f}, 1.0)
      .SetEase(engine::Ease::Linear)
      .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Restart)
      .SetUpdate(engine::TweenUpdate::Unscaled);

  auto& text = kit::Placed(card, "text", {0.5f, 0.0f}, {420.0f, 90.0f}, {0.0f, 70.0f});
  kit::AddLocalizedText(text, TermKeys::PLEASE_WAIT, 40.0f, kit::INK);
}

}  // namespace content

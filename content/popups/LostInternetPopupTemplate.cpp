#include "app/views/CustomUIPopup.h"
#include "app/views/LostInternetPopup.h"
#include "content/localization/TermKeys.h"
#include "content/popups/LaunchPopups.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"

namespace content {

void BuildLostInternetPopup(engine::SceneObject& root) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  // It stays until the connection comes back; the view controller closes it then.
  popup.hideOnBackButton = false;

  auto& overlay = kit::Stretched(root, "overlay");
  kit::AddImage(overlay, "", kit::DIM);
  popup.SetOverlay(overlay);

  auto& panel = kit::Placed(root, "panel", {0.5f, 0.5f}, {880.0f, 900.0f});
  kit::AddImage(panel, sprites::PANEL_SMALL);

  // A red badge with the globe, sitting on the card's top edge.
  auto& badge = kit::Placed(panel, "badge", {0.5f, 1.0f}, {220.0f, 220.0f}, {0.0f, 0.0f});
  kit::AddImage(badge, sprites::BUTTON_ROUND_RED);
  auto& icon = kit::Stretched(badge, "icon", 48.0f);
  kit::AddImage(icon, sprites::ICON_NO_WIFI, kit::WHITE, true);

  auto& title = kit::Placed(panel, "title", {0.5f, 1.0f}, {780.0f, 120.0f}, {0.0f, -200.0f});
  kit::AddLocalizedText(title, TermKeys::NO_INTERNET, 60.0f, kit::INK);

  auto& message = kit::Placed(panel, "message", {0.5f, 1.0f}, {760.0f, 220.0f}, {0.0f, -370.0f});
  kit::AddLocalizedText(message, TermKeys::NO_INTERNET_MESSAGE, 40.0f, kit::MUTED_INK);

  // The popup's first button: its component opens the device's connection settings with it.
  kit::CaptionButton(panel, "openSettingsButton", TermKeys::OPEN_SETTINGS, {0.5f, 0.0f}, {600.0f, 180.0f},
                     {0.0f, 140.0f}, kit::GOLD);

  root.AddComponent<quelmar::LostInternetPopup>();
}

}  // namespace content

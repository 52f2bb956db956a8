/*
 * Builds the settings panel and connects its buttons to the settings component. One helper makes
 * the three rows from a caption button, adding an icon and a chevron and narrowing the caption
 * between them. The component is added after the buttons, takes its link values from the caller,
 * and is then bound to the row clicks through a weak pointer. The close button is not bound here
 * but handed to the component.
 */
#include "content/popups/SettingPopupTemplate.h"

#include <functional>
#include <memory>
#include <string>

#include "app/core/GameConstants.h"
#include "app/services/settings/SettingPopup.h"
#include "content/localization/TermKeys.h"
#include "content/views/ScreenFit.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

constexpr float PANEL_WIDTH = 920.0f;
constexpr float PANEL_HEIGHT = 1040.0f;
constexpr float ROW_WIDTH = 820.0f;
constexpr float ROW_HEIGHT = 170.0f;
constexpr float ROW_GAP = 60.0f;
constexpr float FIRST_ROW_TOP = 320.0f;

// The rows' icons (made by the asset generator).
constexpr std::string_view ICON_LANGUAGE = "Assets/Sprites/UI/Icons/Icon_Language.png";
constexpr std::string_view ICON_PRIVACY = "Assets/Sprites/UI/Icons/Icon_Privacy.png";
constexpr std::string_view ICON_SHARE = "Assets/Sprites/UI/Icons/Icon_Share.png";

// The caption keeps clear of the icon on its left and the chevron on its right; two lines fit its height.
constexpr float CAPTION_LEFT = 140.0f;
// Together the two insets leave 565 of the row's 820 units for the caption.
constexpr float CAPTION_RIGHT = 115.0f;
constexpr float CAPTION_SIZE = 58.0f;

// A row: a pill with its icon and caption, and a chevron that says it leads somewhere.
engine::Button& ActionRow(engine::SceneObject& panel, std::string name, std::string_view term,
                          std::string_view iconSprite, int index, engine::Color color) {
  // Offsets run down from the panel's top in steps of 230 (row plus gap): -320 for index 0, -550
  // for index 1 and -780 for index 2.
  const float y = -FIRST_ROW_TOP - static_cast<float>(index) * (ROW_HEIGHT + ROW_GAP);
  engine::Button& button =
      kit::CaptionButton(panel, std::move(name), term, {0.5f, 1.0f}, {ROW_WIDTH, ROW_HEIGHT}, {0.0f, y}, color);
  auto& icon = kit::Placed(button.Object(), "icon", {0.0f, 0.5f}, {96.0f, 96.0f}, {80.0f, 0.0f});
  // Neither the icon nor the chevron takes hits, so the whole pill stays tappable.
  kit::AddImage(icon, iconSprite, kit::WHITE, true).hitTestTarget = false;
  auto& chevron = kit::Placed(button.Object(), "chevron", {1.0f, 0.5f}, {70.0f, 70.0f}, {-70.0f, 0.0f});
  kit::AddImage(chevron, sprites::ICON_NEXT, kit::INK, true).hitTestTarget = false;
  // The caption is looked up by its child name, "text"; if no such child is found, the row keeps
  // the caption layout it was built with.
  if (engine::SceneObject* caption = button.Object().FindDescendant("text")) {
    auto* rect = engine::RectTransform::Of(*caption);
    // Only the horizontal insets change; the vertical ones are read back and kept.
    rect->SetOffsetMin({CAPTION_LEFT, rect->OffsetMin().y});
    rect->SetOffsetMax({-CAPTION_RIGHT, rect->OffsetMax().y});
    auto* label = caption->GetComponent<engine::Label>();
    label->fontSize = CAPTION_SIZE;
    // The lower size limit is set along with the size, so the caption can shrink by the same ratio
    // as before the change rather than down to a limit meant for another size.
    label->minFontSize = CAPTION_SIZE * kit::MIN_TEXT_SCALE;
  }
  return button;
}

// What the popup's buttons are bound to: one action of the component, while it exists.
void Bind(engine::Button& button, std::weak_ptr<quelmar::SettingPopup> settings,
          void (quelmar::SettingPopup::*action)()) {
  // The trigger is stored with the button, so it holds the component weakly: a click after the
  // component is gone does nothing, and the button does not keep it alive.
  button.AddTrigger(engine::TriggerKind::PointerClick, [settings, action] {
    // The locked pointer keeps the component alive until the action returns. It is dereferenced
    // first because std::shared_ptr has no ->* operator.
    if (auto popup = settings.lock()) ((*popup).*action)();
  });
}

}  // namespace

void BuildSettingPopup(engine::SceneObject& root, const AppLinks& links) {
  kit::DismissablePopup(root);

  auto& panel = kit::Placed(root, "panel", {0.5f, 0.5f}, {PANEL_WIDTH, PANEL_HEIGHT});
  fit::ScaleToFitUnfolded(panel, PANEL_HEIGHT);
  kit::AddImage(panel, sprites::PANEL, kit::PANEL);

  auto& title = kit::Placed(panel, "title", {0.5f, 1.0f}, {640.0f, 140.0f}, {0.0f, -130.0f});
  kit::AddLocalizedText(title, TermKeys::SETTINGS, 72.0f, kit::WHITE);

  engine::Button& close =
      kit::IconButton(panel, "closeButton", sprites::ICON_CLOSE, {1.0f, 1.0f}, 120.0f, {-90.0f, -90.0f}, kit::CORAL);
  // The index passed to each row sets its place from the top, so a row added in between means
  // renumbering those after it.
  engine::Button& language = ActionRow(panel, "languageButton", TermKeys::LANGUAGE, ICON_LANGUAGE, 0, kit::GOLD);
  engine::Button& privacy =
      ActionRow(panel, "privacyButton", TermKeys::PRIVACY_POLICY, ICON_PRIVACY, 1, kit::SOFT_WHITE);
  engine::Button& share = ActionRow(panel, "shareButton", TermKeys::SHARE, ICON_SHARE, 2, kit::Rgb(0x4D, 0xFF, 0xD2));

  auto& settings = root.AddComponent<quelmar::SettingPopup>();
  settings.PrivacyPolicyUrl = links.privacyPolicyUrl;
  settings.productName = links.productName;
  settings.storeListingUrl = links.storeListingUrl;
  settings.closeButton = close.WeakSelf<engine::Button>();

  auto weakSettings = settings.WeakSelf<quelmar::SettingPopup>();
  Bind(language, weakSettings, &quelmar::SettingPopup::OpenLanguagePopup);
  Bind(privacy, weakSettings, &quelmar::SettingPopup::OpenPrivacyPage);
  Bind(share, weakSettings, &quelmar::SettingPopup::OnShare);
}

void RegisterSettingPopup(engine::PopupDatabase& popups) {
  // A registered builder takes just the root, so the lambda supplies the links. They are asked for
  // on each build, not once at registration.
  popups.Register(std::string(quelmar::GameConstants::POPUP_SETTING_NAME),
                  [](engine::SceneObject& root) { BuildSettingPopup(root, AppLinksConfig::Default()); });
}

}  // namespace content

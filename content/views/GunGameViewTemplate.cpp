#include "content/views/GunGameViewTemplate.h"

#include <array>
#include <string>

#include "app/core/GameConstants.h"
#include "app/modes/gun/FireMode.h"
#include "app/modes/gun/GunGameViewController.h"
#include "app/modes/gun/OverlayUIController.h"
#include "app/ui/ButtonClickSound.h"
#include "app/ui/PositionBaseOnScreenRatio.h"
#include "app/ui/RectSizeBaseOnScreenRatio.h"
#include "app/views/GunGameUIView.h"
#include "content/localization/TermKeys.h"
#include "content/popups/BrokenScreenTemplates.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"

namespace content {
namespace {

// The background draws under the gun (order 1); the controls and the prompt over it.
constexpr int CONTROLS_SORTING_ORDER = 2;
constexpr int OVERLAY_SORTING_ORDER = 3;
// Over the controls, under the reload prompt.
constexpr int BROKEN_GLASS_SORTING_ORDER = 3;
constexpr float HEADER_HEIGHT = 200.0f;
// Above the in-game banner and native ad at the bottom of the screen. The ads are sized in screen
// pixels, so on the narrow folded shape they take more of the canvas and the row rises; on the squarest
// shape it sinks to leave the gun room.
constexpr float TOGGLE_ROW_Y = 440.0f;
constexpr float TOGGLE_ROW_Y_FOLDED = 560.0f;
constexpr float TOGGLE_ROW_Y_UNFOLDED = 320.0f;
constexpr float AMMO_ABOVE_TOGGLES = 170.0f;
// The canvas heights of the 16:9, folded and unfolded shapes (1080 units wide).
constexpr float CANVAS_169 = 1920.0f;
constexpr float CANVAS_FOLDED = 1080.0f * 2268.0f / 832.0f;
constexpr float CANVAS_UNFOLDED = 1080.0f * 1768.0f / 2208.0f;
constexpr float TOGGLE_WIDTH = 235.0f;
constexpr float TOGGLE_HEIGHT = 130.0f;
constexpr std::string_view RELOAD_SOUND = "Assets/SFX/GunSounds/Gun_Reload.wav";
constexpr std::string_view ICON_BACKGROUND = "Assets/Sprites/UI/Icons/Icon_Background.png";
constexpr std::string_view CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";

// Tapped buttons click like the rest of the app's buttons (the trigger and the timer's own sounds aside).
void AddClickSound(engine::Button& button) {
  button.Object().AddComponent<quelmar::ButtonClickSound>().sound = engine::AssetReference(std::string(CLICK_SOUND));
}

engine::Button& TextButton(engine::SceneObject& parent, std::string name, std::string_view term, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 offset, engine::Color color) {
  auto& object = kit::Placed(parent, std::move(name), anchor, size, offset);
  kit::AddImage(object, kit::PillSprite(color));
  engine::Button& button = kit::AddButton(object);
  auto& caption = kit::Stretched(object, "text", 14.0f);
  kit::AddLocalizedText(caption, term, size.y * 0.40f, kit::WHITE);
  return button;
}

// The toggles keep the English mode names as object names (scripts find them by name); the shown text
// follows the language.
std::string_view FireModeTerm(quelmar::FireMode mode) {
  switch (mode) {
    case quelmar::FireMode::Shake:
      return TermKeys::FIRE_SHAKE;
    case quelmar::FireMode::Burst:
      return TermKeys::FIRE_BURST;
    case quelmar::FireMode::Single:
      return TermKeys::FIRE_SINGLE;
    case quelmar::FireMode::Auto:
      return TermKeys::FIRE_AUTO;
  }
  return {};
}

engine::Toggle& ModeToggle(engine::SceneObject& row, quelmar::FireMode mode, float x) {
  auto& object = kit::Placed(row, std::string(quelmar::FireModeName(mode)), {0.5f, 0.5f}, {TOGGLE_WIDTH, TOGGLE_HEIGHT},
                             {x, 0.0f});
  kit::AddImage(object, "", kit::Rgb(0x10, 0x12, 0x18, 0.78f));
  auto& toggle = object.AddComponent<engine::Toggle>();
  // The selected mode lights up in gold.
  auto& on = kit::Stretched(object, "selected", 6.0f);
  kit::AddImage(on, "", kit::Rgb(0xFF, 0xB8, 0x1C, 0.92f)).hitTestTarget = false;
  toggle.graphic = on.Weak();
  on.SetActive(false);
  auto& caption = kit::Stretched(object, "text", 10.0f);
  kit::AddLocalizedText(caption, FireModeTerm(mode), 40.0f, kit::WHITE);
  return toggle;
}

// The reload prompt lives on a root of its own: its controller is a single instance for the process, and
// adopting it must not carry the view's whole tree along. Built asleep, so the controller wakes with its
// overlay set and hides it.
void BuildReloadOverlay() {
  auto& layer = engine::SceneObject::Create("OverlayUI");
  layer.SetActive(false);
  kit::StretchRect(layer);
  layer.AddComponent<engine::Canvas>().sortingOrder = OVERLAY_SORTING_ORDER;
  auto& reload = kit::Placed(layer, "reloadOverlay", {0.5f, 0.5f}, {1080.0f, 300.0f}, {0.0f, 560.0f});
  kit::AddImage(reload, "", kit::Rgb(0x05, 0x05, 0x08, 0.62f)).hitTestTarget = false;
  auto& reloadIcon = kit::Placed(reload, "icon", {0.5f, 0.5f}, {130.0f, 130.0f}, {0.0f, 55.0f});
  kit::AddImage(reloadIcon, sprites::ICON_RELOAD, kit::GOLD, true).hitTestTarget = false;
  auto& reloadText = kit::Placed(reload, "text", {0.5f, 0.5f}, {1000.0f, 110.0f}, {0.0f, -75.0f});
  kit::AddLocalizedText(reloadText, TermKeys::EMPTY_SWIPE_TO_RELOAD, 54.0f, kit::WHITE);
  auto& overlay = layer.AddComponent<quelmar::OverlayUIController>();
  overlay.reloadOverlay = reload.Weak();
  if (auto* binding = reloadText.GetComponent<engine::Localize>())
    overlay.reloadText = binding->WeakSelf<engine::Localize>();
  overlay.promptTerm = std::string(TermKeys::EMPTY_SWIPE_TO_RELOAD);
  overlay.reloadingTerm = std::string(TermKeys::RELOADING);
  layer.SetActive(true);
}

}  // namespace

void BuildGunGameView(engine::SceneObject& root) {
  kit::StretchRect(root);
  auto& backdrop = kit::Stretched(root, "backdrop");
  kit::AddImage(backdrop, "", kit::Rgb(0x10, 0x10, 0x14));
  auto& backgroundObject = kit::Stretched(root, "backgroundImage");
  engine::Image& background = kit::AddImage(backgroundObject, sprites::BACKGROUND);
  background.hitTestTarget = false;

  auto& controls = kit::Stretched(root, "controls");
  controls.AddComponent<engine::Canvas>().sortingOrder = CONTROLS_SORTING_ORDER;

  // Everything between the header and the toggles fires: hung from the header, as tall as the room
  // above the toggle row on each shape (both grow in step with the canvas, so the blend is exact).
  auto& fireObject = kit::Placed(controls, "fireAera", {0.5f, 1.0f}, {1080.0f, CANVAS_169 - HEADER_HEIGHT},
                                 {0.0f, -HEADER_HEIGHT}, {0.5f, 1.0f});
  auto fireHeight = [](float canvas, float rowY) { return canvas - HEADER_HEIGHT - rowY - TOGGLE_HEIGHT / 2; };
  fireObject.AddComponent<quelmar::RectSizeBaseOnScreenRatio>().Values(
      {1080.0f, fireHeight(CANVAS_169, TOGGLE_ROW_Y), 0.0f},
      {1080.0f, fireHeight(CANVAS_FOLDED, TOGGLE_ROW_Y_FOLDED), 0.0f},
      {1080.0f, fireHeight(CANVAS_UNFOLDED, TOGGLE_ROW_Y_UNFOLDED), 0.0f});
  kit::AddImage(fireObject, "", kit::Rgb(0, 0, 0, 0.0f));
  engine::Button& fire = kit::AddButton(fireObject);

  auto& normal = kit::Stretched(controls, "normalModeContainer");
  auto& header = kit::Placed(normal, "header", {0.5f, 1.0f}, {1080.0f, HEADER_HEIGHT}, {}, {0.5f, 1.0f});
  kit::AddImage(header, "", kit::Rgb(0x08, 0x09, 0x0D, 0.55f)).hitTestTarget = false;
  engine::Button& back =
      kit::IconButton(header, "backButton", sprites::ICON_BACK, {0.0f, 0.5f}, 130.0f, {100.0f, 0.0f}, kit::CORAL);
  engine::Button& backgroundButton =
      kit::IconButton(header, "backgroundButton", ICON_BACKGROUND, {1.0f, 0.5f}, 130.0f, {-100.0f, 0.0f}, kit::BLUE);

  auto& ammoPanel =
      kit::Placed(normal, "ammo", {1.0f, 0.0f}, {400.0f, 150.0f}, {-230.0f, TOGGLE_ROW_Y + AMMO_ABOVE_TOGGLES});
  ammoPanel.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(
      {-230.0f, TOGGLE_ROW_Y + AMMO_ABOVE_TOGGLES, 0.0f}, {-230.0f, TOGGLE_ROW_Y_FOLDED + AMMO_ABOVE_TOGGLES, 0.0f},
      {-230.0f, TOGGLE_ROW_Y_UNFOLDED + AMMO_ABOVE_TOGGLES, 0.0f});
  kit::AddImage(ammoPanel, "", kit::Rgb(0x10, 0x12, 0x18, 0.7f)).hitTestTarget = false;
  auto& ammoObject = kit::Stretched(ammoPanel, "_ammoText", 8.0f);
  engine::Label& ammo = kit::AddText(ammoObject, "", 96.0f, kit::Rgb(0xFF, 0xE2, 0x8A));

  auto& toggleRow = kit::Placed(normal, "fireModes", {0.5f, 0.0f}, {1080.0f, TOGGLE_HEIGHT}, {0.0f, TOGGLE_ROW_Y});
  toggleRow.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(
      {0.0f, TOGGLE_ROW_Y, 0.0f}, {0.0f, TOGGLE_ROW_Y_FOLDED, 0.0f}, {0.0f, TOGGLE_ROW_Y_UNFOLDED, 0.0f});
  std::vector<std::weak_ptr<engine::Toggle>> toggles;
  for (int i = 0; i < quelmar::FIRE_MODE_COUNT; ++i) {
    const float x = (static_cast<float>(i) - 1.5f) * (TOGGLE_WIDTH + 24.0f);
    toggles.push_back(ModeToggle(toggleRow, static_cast<quelmar::FireMode>(i), x).WeakSelf<engine::Toggle>());
  }

  auto& fullscreen = kit::Stretched(controls, "fullscreenModeContainer");
  fullscreen.SetActive(false);
  engine::Button& fullscreenButton = TextButton(controls, "_fullscreenButton", TermKeys::FULLSCREEN, {1.0f, 1.0f},
                                                {240.0f, 100.0f}, {-290.0f, -100.0f}, kit::GOLD);

  for (engine::Button* button : {&back, &backgroundButton, &fullscreenButton}) AddClickSound(*button);

  // The cracked glass over the gun and its controls; it never takes a finger.
  auto& glassLayer = kit::Stretched(root, "brokenScreenLayer");
  glassLayer.AddComponent<engine::Canvas>().sortingOrder = BROKEN_GLASS_SORTING_ORDER;
  auto& glass = kit::Stretched(glassLayer, "brokenScreen");
  BuildBrokenScreenOverlay(glass);
  if (auto* image = glass.GetComponent<engine::Image>()) image->hitTestTarget = false;
  glass.SetActive(false);

  BuildReloadOverlay();

  root.AddComponent<quelmar::GunGameUIView>();
  auto& controller = root.AddComponent<quelmar::GunGameViewController>();
  controller.backButton = back.WeakSelf<engine::Button>();
  controller.backgroundButton = backgroundButton.WeakSelf<engine::Button>();
  controller.backgroundImage = background.WeakSelf<engine::Image>();
  controller.fireAera = fire.WeakSelf<engine::Button>();
  controller.arrButton = toggles;
  controller._ammoText = ammo.WeakSelf<engine::Label>();
  controller.reloadSound = engine::AssetReference(std::string(RELOAD_SOUND));
  controller._fullscreenButton = fullscreenButton.WeakSelf<engine::Button>();
  controller._normalModeContainer = normal.Weak();
  controller._fullscreenModeContainer = fullscreen.Weak();
  controller._hideInFullscreen = {header.Weak(), toggleRow.Weak(), ammoPanel.Weak()};
  controller.brokenScreenOverlay = glass.Weak();
}

std::vector<std::string> RegisterGunGameView(engine::AssetCatalogue& catalogue) {
  const std::string address(quelmar::GameConstants::PREFAB_GUN_GAME_VIEW);
  // Inactive: the loading sequence places and registers the view before its components wake.
  if (catalogue.RegisterTemplate(address, BuildGunGameView, engine::TemplateActivation::Inactive)) return {};
  return {address};
}

}  // namespace content

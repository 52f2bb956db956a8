#include "content/views/TaserTemplates.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/modes/taser/TaserArcFlicker.h"
#include "app/modes/taser/TaserController.h"
#include "app/modes/taser/TaserGameView.h"
#include "app/ui/ButtonClickSound.h"
#include "app/ui/PositionBaseOnScreenRatio.h"
#include "app/ui/ScreenAdapter/ScaleBaseOnScreenRatio.h"
#include "app/views/TaserGameUIView.h"
#include "content/localization/TermKeys.h"
#include "content/views/GameplaySelectItemScrollerTemplate.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/ui/Canvas.h"

namespace content {
namespace {

constexpr int ARC_FRAME_COUNT = 4;
constexpr std::string_view CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";
// The taser pictures are 600 pixels square, the taser itself in the middle 400: shown large, above the
// trigger.
constexpr float TASER_PICTURE_SIZE = 1500.0f;
constexpr float TASER_CENTRE_Y = 1480.0f;

std::string TaserSprite(int number, const std::string& part) {
  return "Assets/Sprites/Gameplay/StunGun/StunGun_" + std::to_string(number) + "_" + part + ".png";
}

// Between the trigger and the top bar on every screen shape: smaller on 16:9 and the unfolded foldable,
// larger on the folded one.
void FitTaserToScreen(engine::SceneObject& layer) {
  layer.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values({0.0f, 1330.0f, 0.0f}, {0.0f, 1781.0f, 0.0f},
                                                                  {0.0f, 965.0f, 0.0f});
  layer.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values({0.65f, 0.65f, 1.0f}, {1.3f, 1.3f, 1.0f},
                                                                              {0.39f, 0.39f, 1.0f});
}

// Places a control by the screen's shape: raised on the narrow folded shape, where the in-game ads
// (sized in screen pixels) take more of the canvas, and lowered and shrunk on the squarest one.
void FollowShape(engine::SceneObject& object, engine::Vec2 at169, engine::Vec2 atFolded, engine::Vec2 atUnfolded,
                 float scaleUnfolded) {
  object.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(
      {at169.x, at169.y, 0.0f}, {atFolded.x, atFolded.y, 0.0f}, {atUnfolded.x, atUnfolded.y, 0.0f});
  object.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},
                                                                               {scaleUnfolded, scaleUnfolded, 1.0f});
}

engine::Image& TaserLayer(engine::SceneObject& parent, const std::string& name, const std::string& sprite) {
  auto& object =
      kit::Placed(parent, name, {0.5f, 0.0f}, {TASER_PICTURE_SIZE, TASER_PICTURE_SIZE}, {0.0f, TASER_CENTRE_Y});
  FitTaserToScreen(object);
  engine::Image& image = kit::AddImage(object, sprite, kit::WHITE, true);
  // The trigger below must get the finger, wherever the picture reaches.
  image.hitTestTarget = false;
  return image;
}

// A button that is tapped (not the held trigger) clicks like the rest of the app's buttons.
void AddClickSound(engine::Button& button) {
  button.Object().AddComponent<quelmar::ButtonClickSound>().sound = engine::AssetReference(std::string(CLICK_SOUND));
}

engine::SceneObject& Layer(engine::SceneObject& parent, const std::string& name, int sortingOrder) {
  auto& layer = kit::Stretched(parent, name);
  layer.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return layer;
}

void BuildRechargePanel(engine::SceneObject& controls, quelmar::TaserGameView& view) {
  auto& panel = kit::Stretched(controls, "rechargePanel");
  // The dim covers the trigger: an empty taser is recharged before it zaps again.
  kit::AddImage(panel, "", kit::DIM);
  auto& card = kit::Placed(panel, "card", {0.5f, 0.5f}, {760.0f, 560.0f});
  kit::AddImage(card, sprites::PANEL_SMALL);
  auto& title = kit::Placed(card, "title", {0.5f, 1.0f}, {680.0f, 140.0f}, {0.0f, -130.0f});
  kit::AddLocalizedText(title, TermKeys::OUT_OF_ENERGY, 64.0f, kit::INK);
  engine::Button& recharge = kit::CaptionButton(card, "rechargeButton", TermKeys::RECHARGE, {0.5f, 0.0f},
                                                {480.0f, 150.0f}, {0.0f, 150.0f}, kit::GREEN);
  AddClickSound(recharge);
  panel.SetActive(false);
  view.rechargePanel = panel.Weak();
  view.rechargeButton = recharge.WeakSelf<engine::Button>();
}

}  // namespace

void BuildTaserGameView(engine::SceneObject& root) {
  kit::StretchRect(root);
  auto& backdrop = kit::Stretched(root, "background");
  kit::AddImage(backdrop, "Assets/Sprites/Gameplay/StunGun/StunGun_Backdrop.png");

  auto& view = root.AddComponent<quelmar::TaserGameView>();

  auto& flashLayer = Layer(root, "flashLayer", TASER_FLASH_SORTING_ORDER);
  auto& flashObject = kit::Stretched(flashLayer, "flashEffectRenderer");
  engine::Image& flash = kit::AddImage(flashObject, "", engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
  flash.hitTestTarget = false;
  view.flashEffectRenderer = flash.WeakSelf<engine::Image>();

  auto& controls = Layer(root, "controls", TASER_CONTROLS_SORTING_ORDER);
  engine::Button& trigger = kit::CaptionButton(controls, "triggerButton", TermKeys::HOLD_TO_ZAP, {0.5f, 0.0f},
                                               {640.0f, 210.0f}, {0.0f, 880.0f}, kit::GOLD);
  FollowShape(trigger.Object(), {0.0f, 880.0f}, {0.0f, 990.0f}, {0.0f, 650.0f}, 1.0f);
  view.triggerButton = trigger.WeakSelf<engine::Button>();

  // Over the trigger but under the way out: an empty taser can still be left or swapped for another.
  BuildRechargePanel(controls, view);

  engine::Button& back =
      kit::IconButton(controls, "backButton", sprites::ICON_BACK, {0.0f, 1.0f}, 130.0f, {100.0f, -110.0f}, kit::CORAL);
  AddClickSound(back);
  view.backButton = back.WeakSelf<engine::Button>();

  // The current item's picture, at the top as the screen's title.
  auto& itemImageObject = kit::Placed(controls, "itemImage", {0.5f, 1.0f}, {240.0f, 240.0f}, {0.0f, -150.0f});
  FollowShape(itemImageObject, {0.0f, -150.0f}, {0.0f, -150.0f}, {0.0f, -95.0f}, 0.65f);
  engine::Image& itemImage = kit::AddImage(itemImageObject, "", kit::WHITE, true);
  itemImage.hitTestTarget = false;
  view.itemImages.push_back(itemImage.WeakSelf<engine::Image>());

  quelmar::GameplaySelectItemScroller& strip = BuildGameplaySelectItemScroller(controls, {0.5f, 0.0f}, {0.0f, 530.0f});
  FollowShape(strip.Object(), {0.0f, 530.0f}, {0.0f, 640.0f}, {0.0f, 380.0f}, 1.0f);
  view.gameplaySelectItemScroller = strip.WeakSelf<quelmar::GameplaySelectItemScroller>();

  root.AddComponent<quelmar::TaserGameUIView>();
}

void BuildTaser(engine::SceneObject& root, int number) {
  kit::StretchRect(root);
  root.AddComponent<engine::Canvas>().sortingOrder = TASER_ITEM_SORTING_ORDER;
  auto& controller = root.AddComponent<quelmar::TaserController>();

  engine::Image& glow = TaserLayer(root, "glow", TaserSprite(number, "Glow"));
  glow.Object().SetActive(false);
  TaserLayer(root, "body", TaserSprite(number, "Body"));

  auto& arcs =
      kit::Placed(root, "arcs", {0.5f, 0.0f}, {TASER_PICTURE_SIZE, TASER_PICTURE_SIZE}, {0.0f, TASER_CENTRE_Y});
  FitTaserToScreen(arcs);
  arcs.SetActive(false);
  auto& flicker = arcs.AddComponent<quelmar::TaserArcFlicker>();
  flicker.seed = static_cast<std::uint32_t>(number * 2654435761u);
  for (int frame = 1; frame <= ARC_FRAME_COUNT; ++frame) {
    auto& frameObject = kit::Stretched(arcs, "arc" + std::to_string(frame));
    engine::Image& image =
        kit::AddImage(frameObject, TaserSprite(number, "Arc" + std::to_string(frame)), kit::WHITE, true);
    image.hitTestTarget = false;
    frameObject.SetActive(false);
    flicker.frames.push_back(frameObject.Weak());
  }
  controller.taserFX = {glow.Object().Weak(), arcs.Weak()};
}

std::vector<std::string> RegisterTaserTemplates(engine::AssetCatalogue& catalogue) {
  std::vector<std::string> refused;
  const std::string viewAddress(quelmar::GameConstants::PREFAB_TASER_GAME_VIEW);
  // Inactive: the loading sequence places and registers the view before its components wake.
  if (!catalogue.RegisterTemplate(viewAddress, BuildTaserGameView, engine::TemplateActivation::Inactive)) {
    refused.push_back(viewAddress);
  }
  for (int number = 1; number <= TASER_COUNT; ++number) {
    const std::string address = quelmar::TaserGameView::TemplateAddress(number - 1);
    if (!catalogue.RegisterTemplate(address, [number](engine::SceneObject& root) { BuildTaser(root, number); })) {
      refused.push_back(address);
    }
  }
  return refused;
}

}  // namespace content

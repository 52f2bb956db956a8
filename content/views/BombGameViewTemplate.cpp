#include "content/views/BombGameViewTemplate.h"

#include <array>
#include <memory>
#include <string>

#include "app/core/GameConstants.h"
#include "app/modes/bomb/BombController.h"
#include "app/modes/bomb/BombGameViewController.h"
#include "app/ui/BaseScreenRatio.h"
#include "app/ui/ButtonClickSound.h"
#include "app/ui/PositionBaseOnScreenRatio.h"
#include "app/views/BombGameUIView.h"
#include "content/localization/TermKeys.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

constexpr std::string_view BEEP = "Assets/SFX/Bomb/Bomb_Beep.wav";
constexpr std::string_view CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";
constexpr float HEADER_HEIGHT = 220.0f;
constexpr float BOMB_SIZE = 880.0f;
// The bomb pictures are 400 x 400; the visual shows them at BOMB_SIZE.
constexpr float PICTURE_SIZE = 400.0f;

// Tapped buttons click like the rest of the app's buttons (the trigger and the timer's own sounds aside).
void AddClickSound(engine::Button& button) {
  button.Object().AddComponent<quelmar::ButtonClickSound>().sound = engine::AssetReference(std::string(CLICK_SOUND));
}

// Where each bomb picture has its timer screen (picture pixels, from the top left), and the colour of
// its digits: the visual's own display sits exactly over it.
struct TimerScreen {
  float left, top, width, height;
  engine::Color digits;
};

const std::array<TimerScreen, BOMB_COUNT> TIMER_SCREENS = {{
    {121, 213, 158, 50, kit::Rgb(0xFF, 0x30, 0x30)},
    {124, 136, 142, 44, kit::Rgb(0x36, 0xFF, 0x6A)},
    {128, 253, 126, 40, kit::Rgb(0xFF, 0x30, 0x30)},
    {154, 198, 92, 28, kit::Rgb(0xFF, 0x30, 0x30)},
    {129, 178, 142, 44, kit::Rgb(0xFF, 0x30, 0x30)},
    {116, 212, 168, 52, kit::Rgb(0xFF, 0x3B, 0x30)},
    {129, 234, 142, 44, kit::Rgb(0xFF, 0x30, 0x30)},
    {137, 215, 116, 36, kit::Rgb(0xFF, 0x40, 0x20)},
    {142, 170, 116, 36, kit::Rgb(0xFF, 0x30, 0x20)},
    {121, 213, 158, 50, kit::Rgb(0x4D, 0xFF, 0x70)},
}};

// The controls under the bomb, in one panel standing on the bottom edge: the Start button, the timer
// steps and the tutorial line. The panel stands above the in-game banner and native ad, which are sized
// in screen pixels and so take more of the canvas on the narrow folded shape. On the squarest shape the
// steps flank the bomb and the tutorial sits just over Start.
constexpr float PANEL_HEIGHT = 660.0f;
constexpr float PANEL_Y_169 = 360.0f;
constexpr float PANEL_Y_FOLDED = 470.0f;
constexpr float PANEL_Y_UNFOLDED = 215.0f;
constexpr float START_Y = 110.0f;
constexpr engine::Vec2 STEP_AT_169{300.0f, 400.0f};
constexpr engine::Vec2 STEP_AT_UNFOLDED{380.0f, 632.0f};
constexpr float TUTORIAL_Y_169 = 600.0f;
constexpr float TUTORIAL_Y_UNFOLDED = 290.0f;
// Where the bomb's centre lies, up from the canvas centre, and its size: it fills the room between the
// panel and the header on each shape.
constexpr float SPAWN_LIFT = 1.5f * CANVAS_UNITS_PER_WORLD_UNIT;
constexpr float BOMB_CENTRE_169 = 400.0f;
constexpr float BOMB_CENTRE_FOLDED = 450.0f;
constexpr float BOMB_CENTRE_UNFOLDED = 173.0f;
constexpr float BOMB_SCALE_169 = 0.75f;
constexpr float BOMB_SCALE_FOLDED = 1.0f;
constexpr float BOMB_SCALE_UNFOLDED = 0.6f;

// Keeps a world-placed visual's rectangle where its world position puts it on the canvas, so moving the
// object in world units moves the picture; the world origin sits at the canvas centre, shifted by the
// screen's shape. The blended value also sizes the bomb (x: the size factor, y: the origin's lift). The
// sizes are laid out, not scaled, so the timer's digits are drawn at their own size.
class WorldPlacement : public quelmar::BaseScreenRatio {
 public:
  std::weak_ptr<engine::RectTransform> timerPanel;
  std::weak_ptr<engine::Label> timerText;
  engine::Vec2 panelCentre{};
  engine::Vec2 panelSize{};
  float fontSize = 0.0f;

  void Adapt() override {
    auto* rect = engine::RectTransform::Of(Object());
    if (rect == nullptr) return;
    const engine::Vec3 value = GetValue();
    const float size = value.x;
    const engine::Vec3& position = Object().GetTransform().localPosition;
    rect->anchoredPosition = {position.x * CANVAS_UNITS_PER_WORLD_UNIT,
                              value.y + position.y * CANVAS_UNITS_PER_WORLD_UNIT};
    rect->sizeBeyondAnchors = {BOMB_SIZE * size, BOMB_SIZE * size};
    if (auto panel = timerPanel.lock()) {
      panel->anchoredPosition = {panelCentre.x * size, panelCentre.y * size};
      panel->sizeBeyondAnchors = {panelSize.x * size, panelSize.y * size};
    }
    if (auto text = timerText.lock()) text->fontSize = fontSize * size;
  }

 protected:
  void OnFrame() override { Adapt(); }
};

// `side` is -1 for the left step, 1 for the right.
engine::Button& StepButton(engine::SceneObject& parent, std::string name, std::string caption, float side,
                           engine::Color color) {
  auto& object =
      kit::Placed(parent, std::move(name), {0.5f, 0.0f}, {190.0f, 190.0f}, {side * STEP_AT_169.x, STEP_AT_169.y});
  object.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(
      {side * STEP_AT_169.x, STEP_AT_169.y, 0.0f}, {side * STEP_AT_169.x, STEP_AT_169.y, 0.0f},
      {side * STEP_AT_UNFOLDED.x, STEP_AT_UNFOLDED.y, 0.0f});
  kit::AddImage(object, kit::RoundSprite(color));
  auto& button = kit::AddButton(object);
  auto& text = kit::Stretched(object, "text", 10.0f);
  kit::AddText(text, std::move(caption), 64.0f, kit::WHITE).hitTestTarget = false;
  return button;
}

}  // namespace

void BuildBombVisual(engine::SceneObject& root, int number) {
  const TimerScreen& screen = TIMER_SCREENS[static_cast<std::size_t>(number - 1)];
  auto& rect = kit::StretchRect(root);
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  rect.sizeBeyondAnchors = {BOMB_SIZE, BOMB_SIZE};
  auto& placement = root.AddComponent<WorldPlacement>();
  placement.Values({BOMB_SCALE_169, BOMB_CENTRE_169 - SPAWN_LIFT, 0.0f},
                   {BOMB_SCALE_FOLDED, BOMB_CENTRE_FOLDED - SPAWN_LIFT, 0.0f},
                   {BOMB_SCALE_UNFOLDED, BOMB_CENTRE_UNFOLDED - SPAWN_LIFT, 0.0f});

  auto& pictureObject = kit::Stretched(root, "picture");
  auto& picture = kit::AddImage(pictureObject, "Other_Gameplay_TimeBomb" + std::to_string(number), kit::WHITE, true);
  picture.hitTestTarget = false;

  const float scale = BOMB_SIZE / PICTURE_SIZE;
  const engine::Vec2 centre{(screen.left + screen.width / 2 - PICTURE_SIZE / 2) * scale,
                            (PICTURE_SIZE / 2 - screen.top - screen.height / 2) * scale};
  auto& panel =
      kit::Placed(root, "timerPanel", {0.5f, 0.5f}, {(screen.width + 4) * scale, (screen.height + 4) * scale}, centre);
  kit::AddImage(panel, "", kit::Rgb(0x12, 0x06, 0x07)).hitTestTarget = false;
  auto& textObject = kit::Stretched(panel, "timeText", 4.0f);
  auto& label = kit::AddText(textObject, "00:05", screen.height * scale * 0.78f, screen.digits);
  label.hitTestTarget = false;

  placement.timerPanel = engine::RectTransform::Of(panel)->WeakSelf<engine::RectTransform>();
  placement.timerText = label.WeakSelf<engine::Label>();
  placement.panelCentre = centre;
  placement.panelSize = {(screen.width + 4) * scale, (screen.height + 4) * scale};
  placement.fontSize = label.fontSize;
  placement.Adapt();

  auto& bomb = root.AddComponent<quelmar::BombController>();
  bomb.timeText = label.WeakSelf<engine::Label>();
  bomb.spriteRenderer = picture.WeakSelf<engine::Image>();
}

void BuildBombGameView(engine::SceneObject& root) {
  kit::StretchRect(root);
  auto& backdrop = kit::Stretched(root, "backdrop");
  kit::AddImage(backdrop, "", kit::BACKDROP);
  auto& background = kit::Stretched(root, "background");
  kit::AddImage(background, sprites::BACKGROUND, kit::Rgb(0x80, 0x78, 0x90));

  auto& header = kit::Placed(root, "header", {0.5f, 1.0f}, {1080.0f, HEADER_HEIGHT}, {}, {0.5f, 1.0f});
  kit::AddImage(header, "", kit::Rgb(0x2A, 0x17, 0x6B, 0.85f));
  engine::Button& back =
      kit::IconButton(header, "backButton", sprites::ICON_BACK, {0.0f, 0.5f}, 130.0f, {100.0f, 0.0f}, kit::CORAL);
  auto& title = kit::Placed(header, "title", {0.5f, 0.5f}, {700.0f, 130.0f});
  kit::AddLocalizedText(title, TermKeys::MODE_BOMB, 70.0f, kit::WHITE);

  auto& panel =
      kit::Placed(root, "controlsPanel", {0.5f, 0.0f}, {1080.0f, PANEL_HEIGHT}, {0.0f, PANEL_Y_169}, {0.5f, 0.0f});
  panel.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(
      {0.0f, PANEL_Y_169, 0.0f}, {0.0f, PANEL_Y_FOLDED, 0.0f}, {0.0f, PANEL_Y_UNFOLDED, 0.0f});
  auto& tutorial = kit::Placed(panel, "textTutorial", {0.5f, 0.0f}, {900.0f, 120.0f}, {0.0f, TUTORIAL_Y_169});
  tutorial.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(
      {0.0f, TUTORIAL_Y_169, 0.0f}, {0.0f, TUTORIAL_Y_169, 0.0f}, {0.0f, TUTORIAL_Y_UNFOLDED, 0.0f});
  kit::AddLocalizedText(tutorial, TermKeys::BOMB_TUTORIAL, 48.0f, kit::SOFT_WHITE).hitTestTarget = false;
  engine::Button& sub = StepButton(panel, "subTimeButton", "-5", -1.0f, kit::CORAL);
  engine::Button& add = StepButton(panel, "addTimeButton", "+5", 1.0f, kit::GREEN);
  engine::Button& start = kit::CaptionButton(panel, "startButton", TermKeys::START, {0.5f, 0.0f}, {560.0f, 180.0f},
                                             {0.0f, START_Y}, kit::GOLD);

  auto& countdown = kit::Placed(panel, "countDownGameUI", {0.5f, 0.0f}, {1080.0f, 400.0f}, {0.0f, START_Y});
  engine::Button& cancel = kit::CaptionButton(countdown, "cancelCountdownButton", TermKeys::CANCEL, {0.5f, 0.5f},
                                              {560.0f, 180.0f}, {}, kit::CORAL);
  countdown.SetActive(false);
  for (engine::Button* button : {&back, &sub, &add, &start, &cancel}) AddClickSound(*button);

  root.AddComponent<quelmar::BombGameUIView>();
  auto& controller = root.AddComponent<quelmar::BombGameViewController>();
  controller.backButton = back.WeakSelf<engine::Button>();
  controller.countDownGameUI = countdown.Weak();
  controller.cancelCountdownButton = cancel.WeakSelf<engine::Button>();
  controller.startButton = start.WeakSelf<engine::Button>();
  controller.addTimeButton = add.WeakSelf<engine::Button>();
  controller.subTimeButton = sub.WeakSelf<engine::Button>();
  controller.textTutorial = tutorial.Weak();
  controller.timeBeep = engine::AssetReference(std::string(BEEP));
}

std::vector<std::string> RegisterBombGameView(engine::AssetCatalogue& catalogue) {
  std::vector<std::string> refused;
  const std::string address(quelmar::GameConstants::PREFAB_BOMB_GAME_VIEW);
  // Inactive: the loading sequence places and registers the view before its components wake.
  if (!catalogue.RegisterTemplate(address, BuildBombGameView, engine::TemplateActivation::Inactive)) {
    refused.push_back(address);
  }
  for (int number = 1; number <= BOMB_COUNT; ++number) {
    const std::string bomb = "Bomb " + std::to_string(number);
    if (!catalogue.RegisterTemplate(
            bomb, [number](engine::SceneObject& root) { BuildBombVisual(root, number); },
            engine::TemplateActivation::Active, bomb)) {
      refused.push_back(bomb);
    }
  }
  return refused;
}

}  // namespace content

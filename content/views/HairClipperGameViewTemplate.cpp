#include "content/views/HairClipperGameViewTemplate.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/core/GameConstants.h"
#include "app/core/ModeType.h"
#include "app/modes/clipper/HairClipperGameController.h"
#include "app/ui/ButtonClickSound.h"
#include "app/ui/CustomDropdownDO.h"
#include "app/ui/DropdownItem.h"
#include "app/ui/PositionBaseOnScreenRatio.h"
#include "app/ui/ScreenAdapter/ScaleBaseOnScreenRatio.h"
#include "app/views/HairClipperGameUIView.h"
#include "content/localization/TermKeys.h"
#include "content/views/GameplaySelectItemScrollerTemplate.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetReference.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace content {
namespace {

constexpr std::string_view CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";

constexpr float HEADER_HEIGHT = 220.0f;
// Above the in-game native ad and the banner, which take about 340 units at the bottom of the screen.
constexpr float STRIP_CENTRE_Y = 350.0f + 150.0f;
constexpr float PLAY_BUTTON_Y = 770.0f;
constexpr float CONTROLS_Y = 975.0f;
constexpr float ITEM_SIZE = 1040.0f;
// The clipper pictures are upright, about half as wide as tall: the place is as narrow, so it stays on the
// screen beside the countdown.
constexpr float ITEM_WIDTH = 540.0f;
constexpr float ITEM_CENTRE_Y = 1620.0f;
constexpr float COUNTDOWN_Y = 1560.0f;
constexpr float CANCEL_Y = 1340.0f;
// The clipper stands left of the middle and the countdown with its cancel button on its right, so the
// countdown never hides the clipper.
constexpr float CLIPPER_X = -160.0f;
constexpr float COUNTDOWN_X = 300.0f;
constexpr engine::Vec2 COUNTDOWN_SIZE{400.0f, 190.0f};
constexpr float COUNTDOWN_TEXT_SIZE = 108.0f;
// The screen shapes: on the narrow folded shape the ads (sized in screen pixels) take more of the canvas,
// so the bottom controls rise; on the squarest shape they shrink and sink to leave the clipper room, and
// the countdown and its cancel button stay between them and the header.
constexpr float BOTTOM_CONTROLS_HEIGHT = 1100.0f;
constexpr float BOTTOM_LIFT_FOLDED = 110.0f;
constexpr float BOTTOM_SCALE_UNFOLDED = 0.8f;
// The item strip stays full size (its tiles' names need the width); the rows above it shrink.
constexpr float STRIP_Y_FOLDED = STRIP_CENTRE_Y + BOTTOM_LIFT_FOLDED;
constexpr float STRIP_Y_UNFOLDED = 365.0f;
constexpr float BOTTOM_LIFT_UNFOLDED = -23.0f;
constexpr float COUNTDOWN_Y_FOLDED = 1990.0f;
constexpr float COUNTDOWN_Y_UNFOLDED = 1025.0f;
constexpr float CANCEL_Y_FOLDED = 1700.0f;
constexpr float CANCEL_Y_UNFOLDED = 852.0f;
constexpr float CANCEL_SCALE_UNFOLDED = 0.75f;
constexpr float ROW_HEIGHT = 96.0f;
constexpr float PICKER_WIDTH = 420.0f;

// A button gets the UI click sound.
void AddClickSound(engine::Button& button) {
  auto& sound = button.Object().AddComponent<quelmar::ButtonClickSound>();
  sound.sound = engine::AssetReference(std::string(CLICK_SOUND));
}

// Keeps the picker's option texts in the current language: "Off" and "{0} seconds", on the rows and, for
// the chosen one, on the trigger.
class DelayOptionTexts : public engine::Component {
 public:
  std::weak_ptr<quelmar::CustomDropdownDO> dropdown;

 protected:
  void OnCreated() override {
    Apply();
    _language = engine::LocalizationManager::SubscribeOnLocalize(Scope().Bind([this] { Apply(); }));
  }
  void OnDestroyed() override { _language.Dispose(); }

 private:
  static std::string TextOf(int seconds) {
    if (seconds == 0) return engine::LocalizationManager::Translate(TermKeys::OFF);
    std::string text = engine::LocalizationManager::Translate(TermKeys::DELAY_SECONDS);
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    return text;
  }
  void Apply() {
    auto picker = dropdown.lock();
    if (!picker) return;
    for (auto& option : picker->options) option.displayText = TextOf(option.timeInSeconds);
    for (const auto& row : picker->dropdownItems) {
      auto item = row.lock();
      if (!item || item->dataIndex < 0 || static_cast<std::size_t>(item->dataIndex) >= picker->options.size()) continue;
      item->Init(item->dataIndex, picker->options[static_cast<std::size_t>(item->dataIndex)].displayText);
    }
    if (auto label = picker->triggerText.lock()) {
      if (auto option = picker->GetCurrentOption()) label->text = option->displayText;
    }
  }

  engine::Subscription _language;
};

// Makes the clipper buzz on screen while it plays: its holder shivers a few units side to side and tilts
// by a degree, a new offset every frame, and rests at its place when the play ends. The scale pulse of
// the picture inside goes on undisturbed.
class ClipperBuzz : public engine::Component {
 public:
  static constexpr float SHIFT_UNITS = 7.0f;
  static constexpr float TILT_DEGREES = 1.2f;

  std::weak_ptr<quelmar::HairClipperGameController> controller;

 protected:
  void OnCreated() override {
    if (auto* rect = engine::RectTransform::Of(Object())) _rest = rect->anchoredPosition;
  }
  void OnFrame() override {
    auto owner = controller.lock();
    auto* rect = engine::RectTransform::Of(Object());
    if (!owner || rect == nullptr) return;
    const bool buzzing = owner->IsPlaying();
    if (!buzzing) {
      if (_buzzing) {
        rect->anchoredPosition = _rest;
        Object().GetTransform().localEulerAngles = {};
      }
      _buzzing = false;
      return;
    }
    _buzzing = true;
    // A short fixed cycle of offsets reads as a motor's shiver without looking random.
    static constexpr float SHIFTS[] = {1.0f, -0.6f, 0.8f, -1.0f, 0.4f, -0.8f};
    static constexpr float LIFTS[] = {0.3f, -0.5f, 0.0f, 0.5f, -0.3f, 0.1f};
    _step = (_step + 1) % 6;
    rect->anchoredPosition = {_rest.x + SHIFTS[_step] * SHIFT_UNITS, _rest.y + LIFTS[_step] * SHIFT_UNITS};
    Object().GetTransform().localEulerAngles = {0.0f, 0.0f, SHIFTS[(_step + 3) % 6] * TILT_DEGREES};
  }

 private:
  engine::Vec2 _rest{};
  bool _buzzing = false;
  int _step = 0;
};

quelmar::CustomDropdownDO& BuildTimePicker(engine::SceneObject& parent) {
  auto& root = kit::Placed(parent, "timePickerDropdown", {0.5f, 0.0f}, {PICKER_WIDTH, 130.0f}, {-250.0f, CONTROLS_Y});
  root.SetActive(false);

  auto& captionObject = kit::Placed(root, "delayCaption", {0.5f, 1.0f}, {PICKER_WIDTH, 56.0f}, {0.0f, 34.0f});
  kit::AddLocalizedText(captionObject, TermKeys::DELAY, 40.0f, kit::SOFT_WHITE);

  auto& triggerObject = kit::Stretched(root, "triggerBtn");
  kit::AddImage(triggerObject, sprites::BUTTON_PILL_BLUE);
  engine::Button& trigger = kit::AddButton(triggerObject);
  AddClickSound(trigger);
  auto& triggerTextObject =
      kit::Placed(triggerObject, "triggerText", {0.5f, 0.5f}, {PICKER_WIDTH - 120.0f, 100.0f}, {-30.0f, 0.0f});
  engine::Label& triggerText = kit::AddLocalizedText(triggerTextObject, "", 46.0f, kit::WHITE);
  // The dropdown turns the arrow by 180 degrees while open; its picture inside is turned to point up at
  // rest, the way the list opens.
  auto& arrow = kit::Placed(triggerObject, "arrowIcon", {1.0f, 0.5f}, {64.0f, 64.0f}, {-70.0f, 0.0f});
  auto& arrowPicture = kit::Stretched(arrow, "picture");
  kit::AddImage(arrowPicture, sprites::ICON_NEXT, kit::WHITE, true).hitTestTarget = false;
  arrowPicture.GetTransform().localEulerAngles = {0.0f, 0.0f, 90.0f};

  const float panelHeight = ROW_HEIGHT * static_cast<float>(CLIPPER_DELAY_OPTIONS.size()) + 24.0f;
  auto& panel =
      kit::Placed(root, "dropdownPanel", {0.5f, 1.0f}, {PICKER_WIDTH, panelHeight}, {0.0f, 10.0f}, {0.5f, 0.0f});
  kit::AddImage(panel, "", kit::Rgb(0xF4, 0xEE, 0xFF));

  auto& dropdown = root.AddComponent<quelmar::CustomDropdownDO>();
  dropdown.triggerBtn = trigger.WeakSelf<engine::Button>();
  dropdown.triggerText = triggerText.WeakSelf<engine::Label>();
  dropdown.arrowIcon = arrow.Weak();
  dropdown.dropdownPanel = panel.Weak();
  dropdown.startIndex = 0;
  for (std::size_t i = 0; i < CLIPPER_DELAY_OPTIONS.size(); ++i) {
    const int seconds = CLIPPER_DELAY_OPTIONS[i];
    dropdown.options.push_back({static_cast<std::int32_t>(i), "", true, seconds});

    const float top = 12.0f + ROW_HEIGHT * static_cast<float>(i);
    auto& rowObject = kit::Placed(panel, "Option" + std::to_string(i), {0.5f, 1.0f}, {PICKER_WIDTH - 24.0f, ROW_HEIGHT},
                                  {0.0f, -top}, {0.5f, 1.0f});
    kit::AddImage(rowObject, "", i % 2 == 0 ? kit::Rgb(0xFF, 0xFF, 0xFF, 0.0f) : kit::Rgb(0x72, 0x46, 0xCC, 0.08f));
    engine::Button& rowButton = kit::AddButton(rowObject);
    AddClickSound(rowButton);
    auto& rowText = kit::Stretched(rowObject, "txt", 8.0f);
    engine::Label& label = kit::AddLocalizedText(rowText, "", 42.0f, kit::INK);
    auto& row = rowObject.AddComponent<quelmar::DropdownItem>();
    row.txt = label.WeakSelf<engine::Label>();
    row.dataIndex = static_cast<std::int32_t>(i);
    // The chosen row is drawn in gold on the light panel, the others in the purple ink.
    row.selectedTextColor = kit::Rgb(0xE0, 0x8A, 0x00);
    std::weak_ptr<quelmar::DropdownItem> weakRow = row.WeakSelf<quelmar::DropdownItem>();
    rowButton.AddTrigger(engine::TriggerKind::PointerClick, [weakRow] {
      if (auto item = weakRow.lock()) item->OnClick();
    });
    dropdown.dropdownItems.push_back(weakRow);
  }
  root.AddComponent<DelayOptionTexts>().dropdown = dropdown.WeakSelf<quelmar::CustomDropdownDO>();
  root.SetActive(true);
  return dropdown;
}

engine::Toggle& BuildLoopToggle(engine::SceneObject& parent) {
  auto& root = kit::Placed(parent, "loopModeToggle", {0.5f, 0.0f}, {PICKER_WIDTH, 130.0f}, {250.0f, CONTROLS_Y});
  kit::AddImage(root, sprites::BUTTON_PILL_BLUE);
  auto& toggle = root.AddComponent<engine::Toggle>();
  root.AddComponent<quelmar::ButtonClickSound>().sound = engine::AssetReference(std::string(CLICK_SOUND));
  auto& box = kit::Placed(root, "box", {0.0f, 0.5f}, {84.0f, 84.0f}, {80.0f, 0.0f});
  kit::AddImage(box, sprites::CHECK_OFF, kit::WHITE, true).hitTestTarget = false;
  auto& check = kit::Stretched(box, "checkmark");
  kit::AddImage(check, sprites::CHECK_ON, kit::WHITE, true).hitTestTarget = false;
  check.SetActive(false);
  toggle.graphic = check.Weak();
  auto& caption = kit::Placed(root, "text", {0.5f, 0.5f}, {PICKER_WIDTH - 170.0f, 100.0f}, {50.0f, 0.0f});
  kit::AddLocalizedText(caption, TermKeys::LOOP, 46.0f, kit::WHITE);
  return toggle;
}

// Places a bottom-anchored element by the screen's shape, shrunk on the squarest one.
void FollowShape(engine::SceneObject& object, float y169, float yFolded, float yUnfolded, float scaleUnfolded,
                 float x = 0.0f) {
  object.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values({x, y169, 0.0f}, {x, yFolded, 0.0f},
                                                                   {x, yUnfolded, 0.0f});
  object.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},
                                                                               {scaleUnfolded, scaleUnfolded, 1.0f});
}

}  // namespace

void BuildHairClipperGameView(engine::SceneObject& root) {
  kit::StretchRect(root);
  auto& backdrop = kit::Stretched(root, "backdrop");
  kit::AddImage(backdrop, "", kit::Rgb(0x1E, 0x0A, 0x46));
  auto& glow = kit::Placed(root, "glow", {0.5f, 0.0f}, {1080.0f, 1300.0f}, {0.0f, ITEM_CENTRE_Y});
  kit::AddImage(glow, "", kit::Rgb(0x5B, 0x25, 0xB0, 0.45f));

  auto& header = kit::Placed(root, "header", {0.5f, 1.0f}, {1080.0f, HEADER_HEIGHT}, {}, {0.5f, 1.0f});
  kit::AddImage(header, "", kit::Rgb(0x2A, 0x17, 0x6B, 0.85f));
  engine::Button& back =
      kit::IconButton(header, "backButton", sprites::ICON_BACK, {0.0f, 0.5f}, 130.0f, {100.0f, 0.0f}, kit::CORAL);
  AddClickSound(back);
  // Room for two lines: the mode's name is three or four words in some languages.
  auto& titleObject = kit::Placed(header, "title", {0.5f, 0.5f}, {720.0f, 140.0f});
  kit::AddLocalizedText(titleObject, TermKeys::MODE_HAIR_CLIPPER, 56.0f, kit::WHITE);

  // The clipper's place follows the screen's shape (between the controls and the header); the buzz shakes
  // the picture inside it.
  auto& place = kit::Placed(root, "clipperPlace", {0.5f, 0.0f}, {ITEM_WIDTH, ITEM_SIZE}, {0.0f, ITEM_CENTRE_Y});
  place.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(
      {CLIPPER_X, 1415.0f, 0.0f}, {CLIPPER_X, 1990.0f, 0.0f}, {CLIPPER_X, 981.0f, 0.0f});
  place.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values(
      {0.55f, 0.55f, 1.0f}, {0.95f, 0.95f, 1.0f}, {0.34f, 0.34f, 1.0f});
  auto& buzzObject = kit::Placed(place, "clipperBuzz", {0.5f, 0.5f}, {ITEM_WIDTH, ITEM_SIZE});
  auto& itemObject = kit::Stretched(buzzObject, "itemImage");
  engine::Image& item = kit::AddImage(itemObject, "", kit::WHITE, true);
  item.hitTestTarget = false;
  itemObject.GetTransform().localScale = {quelmar::HairClipperGameController::REST_SCALE,
                                          quelmar::HairClipperGameController::REST_SCALE,
                                          quelmar::HairClipperGameController::REST_SCALE};

  // The countdown stands beside the clipper, where the eye already is.
  auto& countdown = kit::Placed(root, "countdownGroup", {0.5f, 0.0f}, COUNTDOWN_SIZE, {COUNTDOWN_X, COUNTDOWN_Y});
  FollowShape(countdown, COUNTDOWN_Y, COUNTDOWN_Y_FOLDED, COUNTDOWN_Y_UNFOLDED, 1.0f, COUNTDOWN_X);
  kit::AddImage(countdown, sprites::PANEL_SMALL, kit::WHITE);
  auto& countdownTextObject = kit::Stretched(countdown, "countdownText", 20.0f);
  engine::Label& countdownText = kit::AddText(countdownTextObject, "00:00", COUNTDOWN_TEXT_SIZE, kit::INK);
  countdown.SetActive(false);

  // The controls under the clipper stand together on the bottom edge, above the in-game ads.
  auto& bottom = kit::Placed(root, "bottomControls", {0.5f, 0.0f}, {1080.0f, BOTTOM_CONTROLS_HEIGHT}, {}, {0.5f, 0.0f});
  bottom.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values({0.0f, 0.0f, 0.0f}, {0.0f, BOTTOM_LIFT_FOLDED, 0.0f},
                                                                   {0.0f, BOTTOM_LIFT_UNFOLDED, 0.0f});
  bottom.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values(
      {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {BOTTOM_SCALE_UNFOLDED, BOTTOM_SCALE_UNFOLDED, 1.0f});
  quelmar::CustomDropdownDO& picker = BuildTimePicker(bottom);
  engine::Toggle& loop = BuildLoopToggle(bottom);

  engine::Button& start = kit::CaptionButton(bottom, "startButton", TermKeys::START, {0.5f, 0.0f}, {620.0f, 170.0f},
                                             {0.0f, PLAY_BUTTON_Y}, kit::GREEN);
  AddClickSound(start);
  engine::Button& stop = kit::CaptionButton(bottom, "stopButton", TermKeys::STOP, {0.5f, 0.0f}, {620.0f, 170.0f},
                                            {0.0f, PLAY_BUTTON_Y}, kit::CORAL);
  AddClickSound(stop);
  stop.Object().SetActive(false);
  engine::Button& cancel = kit::CaptionButton(root, "cancelButton", TermKeys::CANCEL, {0.5f, 0.0f}, {380.0f, 110.0f},
                                              {COUNTDOWN_X, CANCEL_Y}, kit::GOLD);
  AddClickSound(cancel);
  FollowShape(cancel.Object(), CANCEL_Y, CANCEL_Y_FOLDED, CANCEL_Y_UNFOLDED, CANCEL_SCALE_UNFOLDED, COUNTDOWN_X);
  cancel.Object().SetActive(false);

  quelmar::GameplaySelectItemScroller& strip =
      BuildGameplaySelectItemScroller(root, {0.5f, 0.0f}, {0.0f, STRIP_CENTRE_Y});
  FollowShape(strip.Object(), STRIP_CENTRE_Y, STRIP_Y_FOLDED, STRIP_Y_UNFOLDED, 1.0f);

  root.AddComponent<quelmar::HairClipperGameUIView>();
  auto& controller = root.AddComponent<quelmar::HairClipperGameController>();
  controller.backButton = back.WeakSelf<engine::Button>();
  controller.startButton = start.WeakSelf<engine::Button>();
  controller.stopButton = stop.WeakSelf<engine::Button>();
  controller.cancelButton = cancel.WeakSelf<engine::Button>();
  controller.countdownGroup = countdown.Weak();
  controller.countdownText = countdownText.WeakSelf<engine::Label>();
  controller.itemImage = item.WeakSelf<engine::Image>();
  controller.loopModeToggle = loop.WeakSelf<engine::Toggle>();
  controller.timePickerDropdown = picker.WeakSelf<quelmar::CustomDropdownDO>();
  controller.gameplaySelectItemScroller = strip.WeakSelf<quelmar::GameplaySelectItemScroller>();
  // Each clip's "overlap" in the asset data: its fade-out and the next play's fade-in are made to add up to
  // the steady buzz when the next play starts this long before the end.
  controller.loopOverlapSeconds = {0.3, 0.3, 0.45, 0.45, 0.45, 0.45, 0.45, 0.8, 0.35, 0.35};
  buzzObject.AddComponent<ClipperBuzz>().controller = controller.WeakSelf<quelmar::HairClipperGameController>();
}

std::vector<std::string> RegisterHairClipperGameView(engine::AssetCatalogue& catalogue) {
  // Also registered when a clipper view wakes; here the list can open the mode before that.
  quelmar::HairClipperGameController::RegisterGameViewStep();
  const std::string address(quelmar::GameConstants::PREFAB_HAIRCLIPPER_GAME_VIEW);
  // Inactive: the loading sequence places and registers the view before its components wake.
  if (catalogue.RegisterTemplate(address, BuildHairClipperGameView, engine::TemplateActivation::Inactive)) return {};
  return {address};
}

}  // namespace content

#include "content/views/SelectModeViewTemplate.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "app/core/GameConstants.h"
#include "app/core/ModeType.h"
#include "app/home/ModeCellItem.h"
#include "app/home/SelectModeButton.h"
#include "app/home/SelectModeViewController.h"
#include "app/home/SettingButton.h"
#include "app/services/localization/TextStrokeConfig.h"
#include "app/views/SelectModeUIView.h"
#include "content/localization/TermKeys.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetReference.h"
#include "engine/localization/LabelBinding.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

constexpr std::string_view CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";

// The tile area: below the header, the four mode tiles one above the other, with room between them for
// the pulse. The tiles' own pictures (960 x 400) leave their left half free for the name.
constexpr float AREA_WIDTH = 1080.0f;
constexpr float AREA_TOP = quelmar::SelectModeViewController::RESERVED_HEIGHT;
// As tall as it is above a small native ad (180 px of the 2340); the controller sizes it for the ad it gets.
constexpr float AREA_HEIGHT = 2340.0f - AREA_TOP - 180.0f;
constexpr float TILE_WIDTH = 960.0f;
constexpr float TILE_HEIGHT = 400.0f;
constexpr float TILE_GAP = 60.0f;
constexpr float TILES_TOP = 30.0f;
constexpr float TILES_HEIGHT = 4 * TILE_HEIGHT + 3 * TILE_GAP;

struct ModeTile {
  quelmar::ModeType mode;
  std::string_view picture;  // the generated tile, with the mode's signature item on it
};

const std::array<ModeTile, 4> MODE_TILES = {{
    {quelmar::ModeType::StunGun, "Assets/Sprites/UI/Home/ModeTile_StunGun.png"},
    {quelmar::ModeType::Gun, "Assets/Sprites/UI/Home/ModeTile_Gun.png"},
    {quelmar::ModeType::Bomb, "Assets/Sprites/UI/Home/ModeTile_Bomb.png"},
    {quelmar::ModeType::HairClipper, "Assets/Sprites/UI/Home/ModeTile_HairClipper.png"},
}};

// Keeps the four tiles whole on screen: when the native ad leaves the tile area less room than the tiles
// need, the tiles are drawn smaller instead of being cut off at the bottom.
class TileAreaFit : public engine::Component {
 public:
  std::weak_ptr<engine::RectTransform> scroller;
  std::weak_ptr<engine::SceneObject> tiles;

 protected:
  void OnFrame() override {
    auto rect = scroller.lock();
    auto group = tiles.lock();
    if (!rect || !group) return;
    const float room = rect->LocalRect().height - TILES_TOP;
    const float scale = room > 0.0f ? std::min(1.0f, room / TILES_HEIGHT) : 1.0f;
    group->GetTransform().localScale = {scale, scale, 1.0f};
  }
};

void BuildModeTile(engine::SceneObject& tiles, const ModeTile& tile, int index) {
  auto& root =
      kit::Placed(tiles, quelmar::ModeCellItem::ModeTypeName(tile.mode), {0.5f, 1.0f}, {TILE_WIDTH, TILE_HEIGHT},
                  {0.0f, -static_cast<float>(index) * (TILE_HEIGHT + TILE_GAP)}, {0.5f, 1.0f});

  // The button carries the pulse, so the tile swells around its centre rather than its top edge.
  auto& buttonObject = kit::Stretched(root, "openGunViewButton");
  engine::Button& button = kit::AddButton(buttonObject);
  buttonObject.AddComponent<quelmar::SelectModeButton>();

  auto& visualObject = kit::Stretched(buttonObject, "modeSoundVisual");
  engine::Image& visual = kit::AddImage(visualObject, tile.picture, kit::WHITE, true);

  auto& nameObject =
      kit::Placed(buttonObject, "modeSoundName", {0.0f, 0.5f}, {440.0f, 160.0f}, {70.0f, 0.0f}, {0.0f, 0.5f});
  engine::Label& name = kit::AddText(nameObject, "", 66.0f, kit::WHITE);
  name.alignment = engine::TextAlignment::Left;
  // The tile sets both terms from its mode: the name, and the font its language needs.
  engine::AddLocalize(name, "");
  auto& stroke = nameObject.AddComponent<quelmar::TextStrokeConfig>();
  stroke.outlineColor = kit::INK;
  stroke.outlineThickness = 0.25f;
  stroke.key = "mode";

  auto& cell = root.AddComponent<quelmar::ModeCellItem>();
  cell.modeType = tile.mode;
  cell.modeSoundVisual = visual.WeakSelf<engine::Image>();
  cell.modeSoundName = name.WeakSelf<engine::Label>();
  cell.openGunViewButton = button.WeakSelf<engine::Button>();
  cell.clickSound = engine::AssetReference(std::string(CLICK_SOUND));
}

}  // namespace

void BuildSelectModeView(engine::SceneObject& root) {
  kit::StretchRect(root);
  auto& backdrop = kit::Stretched(root, "backdrop");
  kit::AddImage(backdrop, "", kit::BACKDROP);
  auto& background = kit::Stretched(root, "background");
  kit::AddImage(background, sprites::BACKGROUND);

  auto& title = kit::Placed(root, "title", {0.5f, 1.0f}, {760.0f, 130.0f}, {0.0f, -115.0f});
  kit::AddLocalizedText(title, TermKeys::CHOOSE_MODE, 72.0f, kit::WHITE);

  engine::Button& settings = kit::IconButton(root, "settingButton", sprites::ICON_SETTINGS, {1.0f, 1.0f}, 140.0f,
                                             {-100.0f, -115.0f}, kit::PANEL_EDGE);
  settings.Object().AddComponent<quelmar::SettingButton>();

  auto& areaObject =
      kit::Placed(root, "scroller", {0.5f, 1.0f}, {AREA_WIDTH, AREA_HEIGHT}, {0.0f, -AREA_TOP}, {0.5f, 1.0f});
  areaObject.AddComponent<engine::RectMask>();
  auto& tiles =
      kit::Placed(areaObject, "tiles", {0.5f, 1.0f}, {TILE_WIDTH, TILES_HEIGHT}, {0.0f, -TILES_TOP}, {0.5f, 1.0f});
  for (int index = 0; index < static_cast<int>(MODE_TILES.size()); ++index) {
    BuildModeTile(tiles, MODE_TILES[static_cast<std::size_t>(index)], index);
  }
  auto& fit = areaObject.AddComponent<TileAreaFit>();
  fit.scroller = engine::RectTransform::Of(areaObject)->WeakSelf<engine::RectTransform>();
  fit.tiles = tiles.Weak();

  root.AddComponent<quelmar::SelectModeUIView>();
  auto& controller = root.AddComponent<quelmar::SelectModeViewController>();
  controller.scroller = engine::RectTransform::Of(areaObject)->WeakSelf<engine::RectTransform>();
}

std::vector<std::string> RegisterSelectModeView(engine::AssetCatalogue& catalogue) {
  const std::string address(quelmar::GameConstants::PREFAB_SELECT_MODE);
  // Inactive: the loading sequence places and registers the view before its components wake.
  if (catalogue.RegisterTemplate(address, BuildSelectModeView, engine::TemplateActivation::Inactive)) return {};
  return {address};
}

}  // namespace content

/*
 * Builds the screen that lists a mode's items, two tiles to a row, and registers it with the asset
 * catalogue. Registration only hands over the view builder. When that builder runs on a root, it
 * lays out the backdrop, header and recycling list, then gives the controller weak handles to them
 * along with the row builder. Rows are therefore made later, on the list's demand, each from two
 * tiles. Both levels are wired while inactive, so the fields must be set before anything is
 * activated.
 */
#include "content/views/PreviewSelectItemViewTemplate.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/home/PreviewSelectItem.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "app/home/SelectItemCellView.h"
#include "app/services/localization/TextStrokeConfig.h"
#include "app/ui/ButtonClickSound.h"
#include "app/views/PreviewSelectItemUIView.h"
#include "content/localization/TermKeys.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetReference.h"
#include "engine/localization/LabelBinding.h"
#include "engine/localization/Localize.h"
#include "engine/ui/RecyclingList.h"

namespace content {
namespace {

constexpr std::string_view CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";
constexpr std::string_view ROW_IDENTIFIER = "PreviewSelectItemRow";

// Taken from the controller so both work from one value; the header's height and the list's offset
// and height all follow it.
constexpr float HEADER_HEIGHT = quelmar::PreviewSelectItemViewController::HEADER_HEIGHT;
constexpr float ROW_HEIGHT = 600.0f;
constexpr float TILE_WIDTH = 470.0f;
constexpr float TILE_HEIGHT = 560.0f;
// Distance of each tile's centre from the row's middle: 255 - 470 / 2 leaves 20 on either side of
// the middle, so a gap of 40, and the outer edges lie at 490 of the 540 units in half the list's
// width.
constexpr float TILE_CENTRE_X = 255.0f;
constexpr float PREVIEW_SIZE = 400.0f;

// Expects an inactive `row`, because the tile component is added before its fields are filled in.
quelmar::PreviewSelectItem& BuildTile(engine::SceneObject& row, float centreX) {
  auto& root = kit::Placed(row, "Item", {0.5f, 0.5f}, {TILE_WIDTH, TILE_HEIGHT}, {centreX, 0.0f});

  auto& buttonObject = kit::Stretched(root, "selectItemButton");
  engine::Button& button = kit::AddButton(buttonObject);
  // The mode's tile background arrives with the preview; until then a plain panel.
  auto& backgroundObject = kit::Stretched(buttonObject, "previewBgImage");
  engine::Image& background = kit::AddImage(backgroundObject, "", kit::WHITE);

  auto& previewObject =
      kit::Placed(buttonObject, "previewImage", {0.5f, 0.5f}, {PREVIEW_SIZE, PREVIEW_SIZE}, {0.0f, 45.0f});
  engine::Image& preview = kit::AddImage(previewObject, "", kit::WHITE, true);
  // Keeps the picture out of hit testing, so a tap on it reaches the button's own area.
  preview.hitTestTarget = false;

  auto& captionObject = kit::Placed(buttonObject, "nameText", {0.5f, 0.0f}, {TILE_WIDTH - 30.0f, 96.0f}, {0.0f, 62.0f});
  engine::Label& caption = kit::AddText(captionObject, "", 48.0f, kit::WHITE);
  // The tile gives the binding its terms from its record's mode.
  engine::AddLocalize(caption, "");

  auto& tile = root.AddComponent<quelmar::PreviewSelectItem>();
  tile.selectItemButton = button.WeakSelf<engine::Button>();
  tile.previewBgImage = background.WeakSelf<engine::Image>();
  tile.previewImage = preview.WeakSelf<engine::Image>();
  tile.nameText = caption.WeakSelf<engine::Label>();
  tile.clickSound = engine::AssetReference(std::string(CLICK_SOUND));
  return tile;
}

}  // namespace

engine::RecyclingListCell& BuildPreviewRow(engine::SceneObject& parent) {
  auto& row = engine::SceneObject::Create("Cell", &parent);
  // Built asleep: the tiles wake with their fields set, when the list puts the row in view.
  row.SetActive(false);
  row.AddComponent<engine::RectTransform>();
  auto& cell = row.AddComponent<quelmar::SelectItemCellView>();
  // Must equal the number of tiles the loop below adds.
  cell.cellPerRow = 2;
  // Left tile first, so `rowViews` runs from left to right.
  for (float centreX : {-TILE_CENTRE_X, TILE_CENTRE_X}) {
    cell.rowViews.push_back(BuildTile(row, centreX).WeakSelf<quelmar::PreviewSelectItem>());
  }
  return cell;
}

void BuildPreviewSelectItemView(engine::SceneObject& root) {
  kit::StretchRect(root);
  // Added before the picture so that it lies underneath and fills in wherever the picture doesn't
  // cover.
  auto& backdrop = kit::Stretched(root, "backdrop");
  kit::AddImage(backdrop, "", kit::BACKDROP);
  auto& background = kit::Stretched(root, "background");
  kit::AddImage(background, sprites::BACKGROUND);

  auto& header = kit::Placed(root, "header", {0.5f, 1.0f}, {1080.0f, HEADER_HEIGHT}, {}, {0.5f, 1.0f});
  kit::AddImage(header, "", kit::Rgb(0x2A, 0x17, 0x6B, 0.85f));
  engine::Button& back =
      kit::IconButton(header, "backButton", sprites::ICON_BACK, {0.0f, 0.5f}, 130.0f, {100.0f, 0.0f}, kit::CORAL);
  // The way back clicks like the tiles do.
  back.Object().AddComponent<quelmar::ButtonClickSound>().sound = engine::AssetReference(std::string(CLICK_SOUND));

  auto& titleObject = kit::Placed(header, "title", {0.5f, 0.5f}, {700.0f, 130.0f});
  // Only the starting term; the controller receives this label's binding below.
  kit::AddLocalizedText(titleObject, TermKeys::MODE_STUN_GUN, 70.0f, kit::WHITE);
  auto& stroke = titleObject.AddComponent<quelmar::TextStrokeConfig>();
  stroke.outlineColor = kit::INK;
  stroke.outlineThickness = 0.25f;
  stroke.faceDilate = 0.1f;
  stroke.key = "title";

  // Anchor and pivot are both at the top edge, so the list hangs from the header's lower edge and
  // a change of height moves only its bottom.
  auto& listObject = kit::Placed(root, "scroller", {0.5f, 1.0f}, {1080.0f, 2340.0f - HEADER_HEIGHT},
                                 {0.0f, -HEADER_HEIGHT}, {0.5f, 1.0f});
  auto& list = listObject.AddComponent<engine::RecyclingList>();
  list.scrollDirection = engine::ScrollDirection::Vertical;
  list.paddingStart = 24.0f;
  list.paddingEnd = 24.0f;

  root.AddComponent<quelmar::PreviewSelectItemUIView>();
  auto& controller = root.AddComponent<quelmar::PreviewSelectItemViewController>();
  controller.backButton = back.WeakSelf<engine::Button>();
  // Relies on `AddLocalizedText` having put the binding on the title object; the result is
  // dereferenced without a check.
  controller.title = titleObject.GetComponent<engine::Localize>()->WeakSelf<engine::Localize>();
  controller.scroller = list.WeakSelf<engine::RecyclingList>();
  controller.rowTemplate = engine::CellTemplate{std::string(ROW_IDENTIFIER), BuildPreviewRow};
  controller.cellHeight = ROW_HEIGHT;
}

// Returns an empty list on success, or the one address when the catalogue refuses it.
std::vector<std::string> RegisterPreviewSelectItemView(engine::AssetCatalogue& catalogue) {
  const std::string address(quelmar::GameConstants::PREFAB_PREVIEW_SELECT_ITEM_VIEW);
  // Inactive: the loading sequence places and registers the view before its components wake.
  if (catalogue.RegisterTemplate(address, BuildPreviewSelectItemView, engine::TemplateActivation::Inactive)) return {};
  return {address};
}

}  // namespace content

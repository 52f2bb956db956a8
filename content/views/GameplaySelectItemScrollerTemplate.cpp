/*
 * Assembles a horizontal strip of item tiles from scene objects and joins their components through
 * weak references. BuildGameplaySelectItemScroller makes the strip and its list, then hands the
 * strip component BuildGameplayStripCell inside a cell template instead of calling it. Each run of
 * that function makes one cell with a single tile from BuildStripTile. Pictures and captions are
 * left empty here.
 */
#include "content/views/GameplaySelectItemScrollerTemplate.h"

#include <string>
#include <string_view>

#include "app/home/PreviewSelectItem.h"
#include "app/home/SelectItemCellView.h"
#include "content/views/TemplateKit.h"
#include "engine/assets/AssetReference.h"
#include "engine/localization/LabelBinding.h"
#include "engine/ui/RecyclingList.h"

namespace content {
namespace {

constexpr std::string_view CLICK_SOUND = "Assets/SFX/UI/Button_Click.wav";
constexpr std::string_view CELL_IDENTIFIER = "GameplayStripCell";

constexpr float STRIP_WIDTH = 1080.0f;
constexpr float STRIP_HEIGHT = 300.0f;
// Keep this at least as large as TILE_WIDTH, or the tile sticks out of its cell; 220 against 200
// leaves 10 units on each side.
constexpr float CELL_WIDTH = 220.0f;
constexpr float TILE_WIDTH = 200.0f;
constexpr float TILE_HEIGHT = 240.0f;
constexpr float PREVIEW_SIZE = 190.0f;

quelmar::PreviewSelectItem& BuildStripTile(engine::SceneObject& cell) {
  // Centred in the cell, so a wider cell leaves room for the enlarged tile on both sides.
  auto& root = kit::Placed(cell, "Item", {0.5f, 0.5f}, {TILE_WIDTH, TILE_HEIGHT});

  auto& buttonObject = kit::Stretched(root, "selectItemButton");
  engine::Button& button = kit::AddButton(buttonObject);
  auto& backgroundObject = kit::Stretched(buttonObject, "previewBgImage");
  engine::Image& background = kit::AddImage(backgroundObject, "", kit::PANEL);

  // Raised 18 units from the middle, so in the 240-unit tile the picture spans 43 to 233 from the
  // bottom and leaves the lower edge to the name.
  auto& previewObject =
      kit::Placed(buttonObject, "previewImage", {0.5f, 0.5f}, {PREVIEW_SIZE, PREVIEW_SIZE}, {0.0f, 18.0f});
  engine::Image& preview = kit::AddImage(previewObject, "", kit::WHITE, true);
  // The picture covers much of the button, so it is taken out of hit testing and the background
  // behind it stays the target.
  preview.hitTestTarget = false;

  // Spans 6 to 50 units from the tile's bottom, so the name shares its top 7 units with the
  // picture's area; moving either one changes that overlap.
  auto& captionObject = kit::Placed(buttonObject, "nameText", {0.5f, 0.0f}, {TILE_WIDTH - 12.0f, 44.0f}, {0.0f, 28.0f});
  engine::Label& caption = kit::AddText(captionObject, "", 24.0f, kit::WHITE);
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

engine::RecyclingListCell& BuildGameplayStripCell(engine::SceneObject& parent) {
  auto& cellObject = engine::SceneObject::Create("Cell", &parent);
  // Built asleep: the tile wakes with its fields set, when the list puts the cell in view.
  cellObject.SetActive(false);
  cellObject.AddComponent<engine::RectTransform>();
  auto& cell = cellObject.AddComponent<quelmar::SelectItemCellView>();
  // Must match the number of tiles pushed into rowViews below, which is one.
  cell.cellPerRow = 1;
  cell.rowViews.push_back(BuildStripTile(cellObject).WeakSelf<quelmar::PreviewSelectItem>());
  return cell;
}

quelmar::GameplaySelectItemScroller& BuildGameplaySelectItemScroller(engine::SceneObject& parent, engine::Vec2 anchor,
                                                                     engine::Vec2 offset) {
  auto& stripObject = kit::Placed(parent, "gameplaySelectItemScroller", anchor, {STRIP_WIDTH, STRIP_HEIGHT}, offset);
  // Asleep while it is put together, so the strip wakes with its list already set.
  stripObject.SetActive(false);
  kit::AddImage(stripObject, "", kit::Rgb(0x05, 0x02, 0x14, 0.55f));

  auto& listObject = kit::Stretched(stripObject, "scroller");
  auto& list = listObject.AddComponent<engine::RecyclingList>();
  list.scrollDirection = engine::ScrollDirection::Horizontal;
  list.paddingStart = 16.0f;
  list.paddingEnd = 16.0f;

  auto& strip = stripObject.AddComponent<quelmar::GameplaySelectItemScroller>();
  strip.scroller = list.WeakSelf<engine::RecyclingList>();
  strip.cellTemplate = engine::CellTemplate{std::string(CELL_IDENTIFIER), BuildGameplayStripCell};
  strip.cellWidth = CELL_WIDTH;
  // Has to stay after the scroller, template and width are assigned.
  stripObject.SetActive(true);
  return strip;
}

}  // namespace content

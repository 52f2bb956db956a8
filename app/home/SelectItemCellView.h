#pragma once
// One row of item tiles, the cell of the item lists' recycling lists. The row shows the records that
// start at a given index; the tile of the selected item (the in-game strip's current item) is drawn
// larger, and slots past the end of the records are emptied.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/home/PreviewSelectItem.h"
#include "app/home/SelectItemCellData.h"
#include "engine/assets/FontMaterial.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingListCell.h"

namespace quelmar {

class SelectItemCellView : public engine::RecyclingListCell {
 public:
  static constexpr float SELECTED_TILE_SCALE = 1.15f;
  // What the preview list passes as the selected item: no tile is enlarged.
  static constexpr std::int32_t NO_SELECTED_ITEM = -1;

  // Set in the template. The tile template and the count per row describe how the row was made; the
  // row itself works from its slots.
  std::weak_ptr<engine::SceneObject> tileTemplate;
  std::int32_t cellPerRow = 2;
  // The row's tile slots, left to right.
  std::vector<std::weak_ptr<PreviewSelectItem>> rowViews;

  // Slot i shows data[startingIndex + i], or is emptied past the end (and for a null list).
  void SetData(std::int32_t selectedItemIndex, std::int32_t startingIndex, const std::vector<SelectItemCellData>* data);
  void SetFontMaterial(const std::shared_ptr<const engine::FontMaterial>& material);
};

}  // namespace quelmar

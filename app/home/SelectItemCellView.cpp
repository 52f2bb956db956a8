/*
 * Spreads consecutive records over the tile slots of one row and passes null to slots that have no
 * record.
 */
#include "app/home/SelectItemCellView.h"

namespace quelmar {

void SelectItemCellView::SetData(std::int32_t selectedItemIndex, std::int32_t startingIndex,
                                 const std::vector<SelectItemCellData>* data) {
  for (std::size_t slot = 0; slot < rowViews.size(); ++slot) {
    auto tile = rowViews[slot].lock();
    if (!tile) continue;
    // Summed in 64 bits so it cannot overflow. With ten records, start 8 fills slots 0 and 1 from
    // records 8 and 9.
    const std::int64_t index = static_cast<std::int64_t>(startingIndex) + static_cast<std::int64_t>(slot);
    const SelectItemCellData* record = nullptr;
    if (data != nullptr && index >= 0 && index < static_cast<std::int64_t>(data->size())) {
      record = &(*data)[static_cast<std::size_t>(index)];
    }
    tile->Init(record, selectedItemIndex);
    if (record == nullptr) continue;
    // Compares the item, not its place in the list; -1 matches no real item.
    const float scale = selectedItemIndex == record->ItemIndex ? SELECTED_TILE_SCALE : 1.0f;
    tile->Object().GetTransform().localScale = {scale, scale, scale};
  }
}

void SelectItemCellView::SetFontMaterial(const std::shared_ptr<const engine::FontMaterial>& material) {
  for (const auto& weak : rowViews) {
    if (auto tile = weak.lock()) tile->SetFont(material);
  }
}

}  // namespace quelmar

/*
 * Spreads a run of list entries over the row's slots, passing -1 where the data has ended.
 */
#include "app/modes/gun/BgCellView.h"

namespace quelmar {

void BgCellView::SetData(std::int32_t startingIndex, std::int32_t selectedIndex, const std::vector<BgItemData>& data) {
  for (std::size_t slot = 0; slot < rowViews.size(); ++slot) {
    auto item = rowViews[slot].lock();
    if (!item) continue;
    // Summed in 64 bits to avoid overflow; with ten entries, position 9 is read and 10 gives -1.
    const std::int64_t position = static_cast<std::int64_t>(startingIndex) + static_cast<std::int64_t>(slot);
    const std::int32_t index = position >= 0 && position < static_cast<std::int64_t>(data.size())
                                   ? data[static_cast<std::size_t>(position)].Index
                                   : -1;
    item->SetData(index, selectedIndex);
  }
}

}  // namespace quelmar

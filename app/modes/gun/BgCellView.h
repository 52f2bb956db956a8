#pragma once
// One row of the background list: two thumbnail slots.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/modes/gun/BgCellItem.h"
#include "app/modes/gun/BgItemData.h"
#include "engine/ui/RecyclingListCell.h"

namespace quelmar {

class BgCellView : public engine::RecyclingListCell {
 public:
  // Set in the template, left to right.
  std::vector<std::weak_ptr<BgCellItem>> rowViews;

  // Slot i shows data[startingIndex + i], or is emptied past the end.
  void SetData(std::int32_t startingIndex, std::int32_t selectedIndex, const std::vector<BgItemData>& data);
};

}  // namespace quelmar

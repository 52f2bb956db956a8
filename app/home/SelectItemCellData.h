#pragma once
// One tile of an item list: where it stands in the list, the mode, and the item it opens.

#include <cstdint>

#include "app/core/ModeType.h"

namespace quelmar {

struct SelectItemCellData {
  // Zero-based place in the list; the caption shows DisplayIndex + 1 and analytics name the played
  // content by it.
  std::int32_t DisplayIndex = 0;
  ModeType Type = ModeType::StunGun;
  // Zero-based item within its mode, passed to the game view; its preview sprite is number ItemIndex + 1.
  std::int32_t ItemIndex = 0;

  friend bool operator==(const SelectItemCellData&, const SelectItemCellData&) = default;
};

}  // namespace quelmar

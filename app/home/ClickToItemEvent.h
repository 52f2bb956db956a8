#pragma once
// An item tile was tapped (default event router). Heard by the item list while it is shown, and by the
// taser and hair clipper views while they are shown.

#include "app/home/SelectItemCellData.h"

namespace quelmar {

struct ClickToItemEvent {
  SelectItemCellData Data;
};

}  // namespace quelmar

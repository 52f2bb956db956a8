#pragma once
// The order in which each mode's ten items appear in the item lists: position -> item index.

#include <array>
#include <cstdint>

#include "app/core/ModeType.h"

namespace quelmar {

class ItemOrderData {
 public:
  static constexpr int ITEM_COUNT = 10;
  using Order = std::array<std::int32_t, ITEM_COUNT>;

  ItemOrderData() = delete;

  static const Order StunGunOrder;
  static const Order GunOrder;
  static const Order BombOrder;
  static const Order HairClipperOrder;

  // The mode's order; the stun gun's for StunGun and for any value outside the four modes. The arrays are
  // shared: callers read them and never keep a copy they could drift from.
  static const Order& GetItemOrder(ModeType modeType);
};

}  // namespace quelmar

#include "app/home/ItemOrderData.h"

namespace quelmar {
namespace {

// Every mode lists its items in their own order today; the four tables start from this one block so a
// reordering of one mode is a change of data, not of code.
constexpr ItemOrderData::Order ORDER_BLOCK = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

const ItemOrderData::Order ItemOrderData::StunGunOrder = ORDER_BLOCK;
const ItemOrderData::Order ItemOrderData::GunOrder = ORDER_BLOCK;
const ItemOrderData::Order ItemOrderData::BombOrder = ORDER_BLOCK;
const ItemOrderData::Order ItemOrderData::HairClipperOrder = ORDER_BLOCK;

const ItemOrderData::Order& ItemOrderData::GetItemOrder(ModeType modeType) {
  switch (modeType) {
    case ModeType::Gun:
      return GunOrder;
    case ModeType::Bomb:
      return BombOrder;
    case ModeType::HairClipper:
      return HairClipperOrder;
    case ModeType::StunGun:
      break;
  }
  return StunGunOrder;
}

}  // namespace quelmar

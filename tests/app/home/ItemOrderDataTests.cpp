/*
 * Checks that ItemOrderData hands out a shared order table for each mode, that each table lists
 * its items as 0, 1, 2 and so on, and that an unknown mode gets the stun gun's table.
 */
#include "app/home/ItemOrderData.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using quelmar::ItemOrderData;
using quelmar::ModeType;

// Pairs a mode with the address of the table it should return. A pointer is needed because the
// tables hold equal values, so comparing contents could not tell which one came back.
class ItemOrderDataTest : public ::testing::TestWithParam<std::pair<ModeType, const ItemOrderData::Order*>> {};

TEST_P(ItemOrderDataTest, EachModeListsItsTenItemsInTheirOwnOrderFromTheSharedTable) {
  const auto [mode, table] = GetParam();
  const ItemOrderData::Order& order = ItemOrderData::GetItemOrder(mode);
  EXPECT_EQ(&order, table) << "the table is shared, not copied";
  ItemOrderData::Order identity{};
  std::iota(identity.begin(), identity.end(), 0);
  EXPECT_EQ(order, identity);
}

INSTANTIATE_TEST_SUITE_P(Modes, ItemOrderDataTest,
                         ::testing::Values(std::pair{ModeType::StunGun, &ItemOrderData::StunGunOrder},
                                           std::pair{ModeType::Gun, &ItemOrderData::GunOrder},
                                           std::pair{ModeType::Bomb, &ItemOrderData::BombOrder},
                                           std::pair{ModeType::HairClipper, &ItemOrderData::HairClipperOrder},
                                           // A value outside the four modes falls back to the stun gun's.
                                           std::pair{static_cast<ModeType>(7), &ItemOrderData::StunGunOrder}));

}  // namespace

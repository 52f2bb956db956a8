/*
 * Checks the height left for a scroller that shares its view with a native ad, and the layout
 * number chosen for an ad kind. The ad's pixels are first turned into view units by viewHeight /
 * screenPx, then taken off together with the reserved header, and the rest is divided by the
 * scroller's scale. A negative rest becomes 0, while a zero scale, a zero screen height or a NaN
 * gives no height at all.
 */
#include "app/home/NativeAdFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using quelmar::NativeAdFit;

struct FitCase {
  const char* name;
  float viewHeight, reserved, adPx, screenPx, scale;
  // Empty means that no height can be worked out, which differs from 0, the answer when the ad
  // leaves no room.
  std::optional<float> expected;
};

class NativeAdFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(NativeAdFitTest, GivesTheRoomLeftBelowTheHeaderInTheScrollersUnits) {
  const FitCase& c = GetParam();
  const auto height = NativeAdFit::ScrollerHeight(c.viewHeight, c.reserved, c.adPx, c.screenPx, c.scale);
  // This has to be fatal: reading an empty optional below would be undefined behaviour.
  ASSERT_EQ(height.has_value(), c.expected.has_value());
  if (c.expected) {
    // The expected values are rounded to two decimals (1197.6923 is written as 1197.69), hence the
    // tolerance.
    EXPECT_NEAR(*height, *c.expected, 0.01f);
  }
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, NativeAdFitTest,
                         ::testing::Values(
                             // The home screen's worked example: 1920 - 230 - 1920 * 600 / 2340.
                             FitCase{"HomeMediumLayout", 1920, 230, 600, 2340, 1, 1197.69f},
                             // The item list on the full canvas with the small layout.
                             FitCase{"ListSmallLayout", 2340, 188, 180, 2340, 1, 1972.0f},
                             // A list drawn at half size needs twice the units for the same room.
                             FitCase{"HalfScaleList", 2340, 188, 180, 2340, 0.5f, 3944.0f},
                             FitCase{"AdTallerThanTheRoom", 1000, 230, 3000, 2340, 1, 0.0f},
                             FitCase{"ZeroScale", 2340, 188, 180, 2340, 0, std::nullopt},
                             FitCase{"NoScreen", 2340, 188, 180, 0, 1, std::nullopt},
                             FitCase{"NotANumber", NaN, 188, 180, 2340, 1, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NativeAdFitLayout, AsksForTheMediumLayoutOnlyForTheMediumKind) {
  EXPECT_EQ(NativeAdFit::LayoutFor(2), 2);
  for (int kind : {1, 3, 6, 7, -1}) EXPECT_EQ(NativeAdFit::LayoutFor(kind), 0) << kind;
}

}  // namespace

/*
 * Checks how finger travel becomes a swipe direction: the longer axis must reach a minimum
 * distance and a minimum share of |x| + |y|, and its sign then picks the direction.
 */
#include "engine/input/SwipeDetector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::SwipeDetector;
using engine::SwipeDirection;

struct SwipeCase {
  std::string name;
  engine::Vec2 travel;  // screen pixels, y up
  SwipeDirection expected;
};

class SwipeTable : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTable, ClassifiesByMainAxisDistanceAndShare) {
  const SwipeDetector detector;  // 35 px, 45 %
  const engine::Vec2 start{500, 1000};
  EXPECT_EQ(detector.Classify(start, start + GetParam().travel), GetParam().expected);
}

// For {60, -40} the share is 60 / 100 = 0.6, which gives Right. Equal axes go to the vertical one,
// so {40, 40} with 40 / 80 = 0.5 is Up.
INSTANTIATE_TEST_SUITE_P(Cases, SwipeTable,
                         ::testing::Values(SwipeCase{"DownAndSlightlySideways", {10, -40}, SwipeDirection::Down},
                                           SwipeCase{"TooShort", {0, -30}, SwipeDirection::None},
                                           SwipeCase{"ExactlyTheMinimum", {0, -35}, SwipeDirection::Down},
                                           SwipeCase{"Upwards", {5, 80}, SwipeDirection::Up},
                                           SwipeCase{"MostlySidewaysIsHorizontal", {60, -40}, SwipeDirection::Right},
                                           SwipeCase{"Left", {-90, 20}, SwipeDirection::Left},
                                           SwipeCase{"Diagonal", {40, 40}, SwipeDirection::Up},
                                           SwipeCase{"NoMovement", {0, 0}, SwipeDirection::None}),
                         [](const auto& info) { return info.param.name; });

TEST(SwipeDetectorTest, TheShareRuleRejectsTravelSpreadOverBothAxes) {
  SwipeDetector strict;
  // The longer axis makes up at least half of the sum, so a limit of 45 % turns no travel away. A
  // stricter limit is needed to see the rule reject something.
  strict.minAxisRatio = 0.8f;
  EXPECT_EQ(strict.Classify({0, 0}, {30, -40}), SwipeDirection::None) << "40 / 70 is below 0.8";
  EXPECT_EQ(strict.Classify({0, 0}, {10, -40}), SwipeDirection::Down) << "40 / 50 is 0.8";
}

}  // namespace

/*
 * Checks the easing curves through engine::Evaluate, which takes a curve and a time fraction, and
 * the lookup between curves and their names. A value-parameterised test covers the exact points: a
 * generated list gives the two ends of each curve and a hand-written table gives values in
 * between. Plain tests then cover what single points cannot show, namely overshoot, clamping, NaN
 * input and the round trip of names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/tween/Easing.h"

namespace {

using engine::Ease;

struct EaseCase {
  Ease ease;
  double t;
  double expected;
};

// The name must be unique within its suite, so the fraction goes in as a truncated percentage:
// InOutQuad at 0.25 and 0.75 become InOutQuad_at_25 and InOutQuad_at_75. Two fractions of one
// curve that share a whole percent would clash.
std::string CaseName(const testing::TestParamInfo<EaseCase>& info) {
  std::string t = std::to_string(static_cast<int>(info.param.t * 100));
  return std::string(engine::EaseName(info.param.ease)) + "_at_" + t;
}

class EaseValueTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, GivesTheCurveValue) {
  const auto& c = GetParam();
  EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-6);
}

// Casting the loop counter relies on Ease running without gaps from 0 to InOutBounce; an
// enumerator added after InOutBounce would not be covered.
std::vector<EaseCase> EndsOfEveryCurve() {
  std::vector<EaseCase> cases;
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    cases.push_back({static_cast<Ease>(i), 0.0, 0.0});
    cases.push_back({static_cast<Ease>(i), 1.0, 1.0});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Ends, EaseValueTest, testing::ValuesIn(EndsOfEveryCurve()), CaseName);

// In and Out variants mirror each other, which helps when adding rows: InBounce(0.5) = 1 -
// OutBounce(0.5) = 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Inside, EaseValueTest,
    testing::Values(EaseCase{Ease::Linear, 0.5, 0.5}, EaseCase{Ease::InQuad, 0.5, 0.25},
                    EaseCase{Ease::OutQuad, 0.5, 0.75}, EaseCase{Ease::InOutQuad, 0.25, 0.125},
                    EaseCase{Ease::InOutQuad, 0.75, 0.875}, EaseCase{Ease::InCubic, 0.5, 0.125},
                    EaseCase{Ease::OutCubic, 0.5, 0.875}, EaseCase{Ease::InOutCubic, 0.25, 0.0625},
                    EaseCase{Ease::InSine, 0.5, 0.29289321881}, EaseCase{Ease::OutSine, 0.5, 0.70710678118},
                    EaseCase{Ease::InOutSine, 0.5, 0.5}, EaseCase{Ease::InOutSine, 0.25, 0.14644660940},
                    EaseCase{Ease::InBack, 0.5, -0.0876975}, EaseCase{Ease::OutBack, 0.5, 1.0876975},
                    EaseCase{Ease::InOutBack, 0.5, 0.5}, EaseCase{Ease::OutElastic, 0.5, 1.015625},
                    EaseCase{Ease::OutBounce, 0.5, 0.765625}, EaseCase{Ease::InBounce, 0.5, 0.234375},
                    EaseCase{Ease::InOutBounce, 0.5, 0.5}),
    CaseName);

TEST(EaseTest, OutBackOvershootsByAboutTenPercentAndSettles) {
  double peak = 0;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, engine::Evaluate(Ease::OutBack, i / 1000.0));
  EXPECT_GT(peak, 1.09);
  EXPECT_LT(peak, 1.11);
  EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.99), 1.0);  // still above on the way down
}

TEST(EaseTest, OvershootParameterWidensTheSwing) {
  EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.5, 3.0), engine::Evaluate(Ease::OutBack, 0.5));
  // Zero overshoot must reduce the curve to the plain cubic, 0.875 at one half.
  EXPECT_DOUBLE_EQ(engine::Evaluate(Ease::OutBack, 0.5, 0.0), engine::easing::OutCubic(0.5));
}

TEST(EaseTest, FractionsOutsideTheUnitRangeAreClampedToTheEnds) {
  EXPECT_EQ(engine::Evaluate(Ease::OutBack, -0.5), 0.0);
  EXPECT_EQ(engine::Evaluate(Ease::OutBack, 1.5), 1.0);
  // NaN fails every ordered comparison, so it needs a defined result of its own: the start of the
  // curve.
  EXPECT_EQ(engine::Evaluate(Ease::InSine, std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
  }
  EXPECT_EQ(engine::EaseFromName("OutBack"), Ease::OutBack);
  EXPECT_FALSE(engine::EaseFromName("outback").has_value());
  EXPECT_FALSE(engine::EaseFromName("").has_value());
}

}  // namespace

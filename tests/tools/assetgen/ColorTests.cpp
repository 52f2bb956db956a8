/*
 * Checks that hex texts become channels from 0 to 1, that malformed ones throw, and that shading
 * leaves alpha alone.
 */
#include "tools/assetgen/drawing/Color.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using content::generator::Rgba;

TEST(AssetGenColorTest, HexTextsGiveTheirChannels) {
  const Rgba orange = Rgba::Hex("#ff8000");
  EXPECT_FLOAT_EQ(orange.r, 1.0f);
  EXPECT_NEAR(orange.g, 128.0f / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(orange.b, 0.0f);
  EXPECT_FLOAT_EQ(orange.a, 1.0f);
  EXPECT_NEAR(Rgba::Hex("#0E004580").a, 128.0f / 255.0f, 1e-6);
}

class AssetGenBadColorTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AssetGenBadColorTest, IsRefusedRatherThanReadAsBlack) {
  EXPECT_THROW(Rgba::Hex(GetParam()), std::invalid_argument);
}

// Among these are a missing hash, five and seven digits, and letters beyond f in either the colour
// or the alpha digits.
INSTANTIATE_TEST_SUITE_P(Texts, AssetGenBadColorTest,
                         ::testing::Values("", "ff8000", "#ff800", "#ff80000", "#gg8000", "#ff8000zz"));

TEST(AssetGenColorTest, ShadeMovesTowardsWhiteOrBlackAndKeepsAlpha) {
  const Rgba grey{0.5f, 0.5f, 0.5f, 0.4f};
  EXPECT_FLOAT_EQ(grey.Shade(1.0f).r, 1.0f);
  EXPECT_FLOAT_EQ(grey.Shade(-1.0f).g, 0.0f);
  // Halfway from 0.5 to white: 0.5 + (1 - 0.5) * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(grey.Shade(0.5f).b, 0.75f);
  EXPECT_FLOAT_EQ(grey.Shade(-0.5f).a, 0.4f);
}

}  // namespace

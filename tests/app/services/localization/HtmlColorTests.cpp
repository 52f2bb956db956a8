/*
 * Runs quelmar::ParseHtmlColor over two tables of texts. The first pairs each text with the colour
 * it must yield and compares the four channels; the second holds texts that must yield an empty
 * optional. A new form is covered by adding a row to the matching table, with no new test body.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/services/localization/HtmlColor.h"

namespace {

// Scales a 0 to 255 channel to the 0 to 1 range of engine::Color, so 0x80 becomes 128 / 255, about
// 0.502.
constexpr float Byte(int value) { return static_cast<float>(value) / 255.0f; }

struct AcceptedCase {
  const char* text;
  engine::Color color;
};

class HtmlColorAcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(HtmlColorAcceptedTest, Parses) {
  const std::optional<engine::Color> parsed = quelmar::ParseHtmlColor(GetParam().text);
  // Stops the test here on an empty result, since the lines below dereference the optional.
  ASSERT_TRUE(parsed.has_value()) << GetParam().text;
  EXPECT_FLOAT_EQ(parsed->r, GetParam().color.r);
  EXPECT_FLOAT_EQ(parsed->g, GetParam().color.g);
  EXPECT_FLOAT_EQ(parsed->b, GetParam().color.b);
  EXPECT_FLOAT_EQ(parsed->a, GetParam().color.a);
}

// Short forms double each digit: #F80 reads as FF 88 00, so green is 0x88. Without alpha digits,
// alpha is 1.
INSTANTIATE_TEST_SUITE_P(Forms, HtmlColorAcceptedTest,
                         ::testing::Values(AcceptedCase{"#0E0045", {Byte(0x0E), 0, Byte(0x45), 1}},
                                           AcceptedCase{"#0e0045", {Byte(0x0E), 0, Byte(0x45), 1}},
                                           AcceptedCase{"#0E004580", {Byte(0x0E), 0, Byte(0x45), Byte(0x80)}},
                                           AcceptedCase{"#F80", {1, Byte(0x88), 0, 1}},
                                           AcceptedCase{"#F808", {1, Byte(0x88), 0, Byte(0x88)}},
                                           AcceptedCase{"red", {1, 0, 0, 1}}, AcceptedCase{"White", {1, 1, 1, 1}},
                                           AcceptedCase{"BLACK", {0, 0, 0, 1}},
                                           AcceptedCase{"grey", {Byte(128), Byte(128), Byte(128), 1}},
                                           AcceptedCase{"gray", {Byte(128), Byte(128), Byte(128), 1}},
                                           AcceptedCase{"orange", {1, Byte(165), 0, 1}},
                                           AcceptedCase{"navy", {0, 0, Byte(128), 1}}));

class HtmlColorRefusedTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HtmlColorRefusedTest, Refuses) { EXPECT_FALSE(quelmar::ParseHtmlColor(GetParam()).has_value()); }

// Digit counts of 5, 7 and 9 fall between the accepted 3, 4, 6 and 8. "#0E 045" and "#-12" have an
// accepted length, so only a check of each character refuses them.
INSTANTIATE_TEST_SUITE_P(Texts, HtmlColorRefusedTest,
                         ::testing::Values("", "#", "0E0045", "#0E004", "#0E00451", "#0E0045FF0", "#GG0045", "#0E 045",
                                           " #0E0045", "#0E0045 ", "banana", "redd", "re d", "#-12"));

}  // namespace

/*
 * Checks that number literals too large for a double are replaced by null while the rest of the
 * text comes back unchanged.
 */
#include "engine/core/JsonNumbers.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct NumberCase {
  const char* name;
  std::string text;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class JsonNumbersTest : public testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumbersTest, OnlyNumbersBeyondADoubleBecomeNull) {
  EXPECT_EQ(JsonWithOverflowingNumbersAsNull(GetParam().text), GetParam().expected);
}

// The exponent alone does not decide: 0.001e312 equals 1e309, above the largest double of about
// 1.8e308, while 0.0e999 is zero and stays. LongInteger, a 1 and 400 zeros, overflows with no
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonNumbersTest,
    testing::Values(NumberCase{"Overflow", R"({"x": 1e400, "y": 2})", R"({"x": null, "y": 2})"},
                    NumberCase{"NegativeOverflow", R"([-1.5E+400,3])", R"([null,3])"},
                    NumberCase{"LongInteger", "[1" + std::string(400, '0') + "]", "[null]"},
                    NumberCase{"FractionWithBigExponent", "[0.001e312]", "[null]"},
                    NumberCase{"UnderflowIsLeftToReadAsZero", "[1e-400, 0.0e999]", "[1e-400, 0.0e999]"},
                    NumberCase{"LargestDoublesStay", "[1.7e308, -1.7e308]", "[1.7e308, -1.7e308]"},
                    NumberCase{"InsideStrings", R"({"1e400": "1e400 \" 1e400"})", R"({"1e400": "1e400 \" 1e400"})"},
                    NumberCase{"NotANumberIsLeftForTheParser", "[1e, --2, 1.e5]", "[1e, --2, 1.e5]"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

/*
 * Checks a scan that tells whether a text nests its brackets within a limit; it also answers for
 * empty and unbalanced text.
 */
#include "engine/core/JsonDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct DepthCase {
  const char* label;
  std::string text;
  bool within;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DepthCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.label; }

class JsonDepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(JsonDepthTest, CountsOnlyTheBracketsOutsideStrings) {
  // With the limit at 3, AtTheLimit opens {, [ and { and passes; OnePast opens one more [ inside
  // and fails.
  EXPECT_EQ(engine::JsonDepthWithin(GetParam().text, 3), GetParam().within);
}

// In UnbalancedClosersDoNotGoNegative five closers precede four openers: a count allowed below
// zero would end at -1 and pass, but held at zero it reaches 4. In EscapedBackslashEndsIt the
// quote after the two backslashes closes the string, so the later brackets count.
INSTANTIATE_TEST_SUITE_P(Texts, JsonDepthTest,
                         testing::Values(DepthCase{"Flat", R"({"a": 1, "b": [1, 2]})", true},
                                         DepthCase{"AtTheLimit", R"({"a": [{"b": 1}]})", true},
                                         DepthCase{"OnePast", R"({"a": [{"b": [1]}]})", false},
                                         DepthCase{"SiblingsDoNotAdd", "[[[]],[[]],[[]]]", true},
                                         DepthCase{"BracketsInAString", R"({"a": "[[[[[[{{{{"})", true},
                                         DepthCase{"EscapedQuoteKeepsTheString", R"({"a": "\"[[[[[["})", true},
                                         DepthCase{"EscapedBackslashEndsIt", R"({"a": "\\", "b": [[[1]]]})", false},
                                         DepthCase{"UnbalancedClosersDoNotGoNegative", "]]]]][[[[", false},
                                         DepthCase{"Empty", "", true},
                                         DepthCase{"HundredThousandLevels", Nested(100000), false}),
                         [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.label); });

TEST(JsonDepthLimitTest, TheDefaultLimitTakesAnyRealRecordAndRefusesTheDeepOnes) {
  // The limit is inclusive: exactly MAX_JSON_DEPTH levels pass and one more is refused.
  EXPECT_TRUE(engine::JsonDepthWithin(Nested(engine::MAX_JSON_DEPTH)));
  EXPECT_FALSE(engine::JsonDepthWithin(Nested(engine::MAX_JSON_DEPTH + 1)));
  EXPECT_EQ(engine::JsonTooDeepText(), "nested deeper than 256 levels");
}

}  // namespace

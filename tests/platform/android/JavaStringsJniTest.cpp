/*
 * Checks the conversion between UTF-8 and Java's UTF-16, first on plain C++ strings and then
 * through real Java strings. Well-formed texts must survive both directions, while malformed input
 * on either side turns into U+FFFD instead of failing. The tests that touch Java take their
 * environment from CurrentJniEnv, so a VM must be running before they start.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/android/JavaStrings.h"
#include "platform/android/JavaVm.h"

namespace {

using android::Utf16ToUtf8;
using android::Utf8ToUtf16;

struct Utf8Case {
  const char* label;
  std::string utf8;
  std::u16string utf16;
};

void PrintTo(const Utf8Case& text, std::ostream* out) { *out << text.label; }

class JavaStringsValidTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(JavaStringsValidTest, ConvertsBothWaysAndThroughAJavaString) {
  const auto& text = GetParam();
  EXPECT_EQ(Utf8ToUtf16(text.utf8), text.utf16);
  EXPECT_EQ(Utf16ToUtf8(text.utf16), text.utf8);

  JNIEnv* env = android::CurrentJniEnv();
  ASSERT_NE(env, nullptr);
  jstring java = android::NewJavaString(env, text.utf8);
  ASSERT_NE(java, nullptr);
  // Java counts UTF-16 units, not characters or bytes: the single character U+1F600 is four UTF-8
  // bytes but has length 2 here.
  EXPECT_EQ(env->GetStringLength(java), static_cast<jsize>(text.utf16.size()));
  EXPECT_EQ(android::ToUtf8(env, java), text.utf8);
  env->DeleteLocalRef(java);
}

// The explicit length 3 keeps the text behind the NUL, which a plain literal would cut to "a".
// PlaneEdges sits on both sides of the surrogate boundary: 3 + 4 + 4 bytes become 1 + 2 + 2 units.
INSTANTIATE_TEST_SUITE_P(
    Texts, JavaStringsValidTest,
    ::testing::Values(Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "OnShowInterAds", u"OnShowInterAds"},
                      Utf8Case{"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      Utf8Case{"TwoBytes", "é", u"\u00E9"}, Utf8Case{"ThreeBytes", "Việt", u"Vi\u1EC7t"},
                      Utf8Case{"FourBytes", "😀", u"\U0001F600"},
                      Utf8Case{"PlaneEdges", "\U0000FFFF\U00010000\U0010FFFF", u"\uFFFF\U00010000\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.label); });

class JavaStringsInvalidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(JavaStringsInvalidUtf8Test, BecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// A lead byte and the continuation bytes it claims give one U+FFFD together, even when cut short,
// as in E2 82. C0 leads nothing, so C0 80 gives two. The literal around FF is split because the
// escape would otherwise take the b as a hex digit.
INSTANTIATE_TEST_SUITE_P(Sequences, JavaStringsInvalidUtf8Test,
                         ::testing::Values(Utf8Case{"StrayByte",
                                                    "a\xff"
                                                    "b",
                                                    u"a\uFFFDb"},
                                           Utf8Case{"LoneContinuation", "\x80", u"\uFFFD"},
                                           Utf8Case{"BrokenSequenceKeepsTheNextCharacter", "\xc3(", u"\uFFFD("},
                                           Utf8Case{"TruncatedAtTheEnd", "ok\xe2\x82", u"ok\uFFFD"},
                                           Utf8Case{"Overlong", "\xe0\x80\xaf", u"\uFFFD"},
                                           Utf8Case{"ModifiedUtf8Nul", "\xc0\x80", u"\uFFFD\uFFFD"},
                                           Utf8Case{"EncodedSurrogate", "\xed\xa0\x80", u"\uFFFD"},
                                           Utf8Case{"BeyondTheLastPlane", "\xf4\x90\x80\x80", u"\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JavaStringsTest, UnpairedSurrogatesFromJavaBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD83D)), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDE00)) + u"b"),
            "\xEF\xBF\xBD"
            "b");
  // Both halves of a pair are present but in the wrong order, so they must not be joined and each
  // is replaced separately.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(JavaStringsTest, ANullJavaStringReadsAsEmpty) {
  JNIEnv* env = android::CurrentJniEnv();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(android::ToUtf8(env, nullptr), "");
}

}  // namespace

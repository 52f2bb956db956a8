/*
 * Checks the shipped translations, the checker that judges them, and the loading that puts them
 * into use. The data tests share one parsed copy of the shipped file and ask for its languages,
 * terms, placeholders, scripts and font materials. The fault cases instead start from a small
 * valid table or a bare list of languages, break one thing, and look for the exact problem line.
 * The last tests go through process-wide state, the current language and an environment variable,
 * so the path test puts the variable back when it ends.
 */
#include "content/localization/Translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/localization/TermKeys.h"
#include "engine/localization/LocalizationManager.h"
#include "support/EngineFixture.h"

namespace content {
namespace {

using engine::LocalizationManager;
using engine::TranslationTable;

// The translations file as shipped, read once for the data tests.
const TranslationTable& ShippedTable() {
  // A function-local static is parsed on the first call and kept for the life of the process. The
  // path is resolved at that moment too, so changing the content folder variable later does not
  // affect this table.
  static const TranslationTable table = TranslationTable::FromFile(Translations::DefaultFilePath());
  return table;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Decodes UTF-8 so that letters can be compared with Unicode ranges, which single bytes cannot. It
// expects valid text: continuation bytes are not verified, and a character cut off at the end
// yields a partial value instead of reading past the string.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask strips the length bits from the lead byte, leaving 5, 4 or 3 payload bits for
    // lengths 2, 3 and 4. For the bytes D0 A1, D0 & 1F is 10 hex; shifted by six and joined with
    // 21 hex it gives U+0421, a Cyrillic letter.
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (text[i + k] & 0x3F);
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

// Font terms hold material paths rather than words, so the script test has to leave them out.
bool IsFontTerm(const std::string& term) {
  for (auto font : TermKeys::FONT_TERMS) {
    if (term == font) return true;
  }
  return false;
}

TEST(TranslationsDataTests, TheFileListsTheSixLanguagesInPickerOrderWithTheirOwnNames) {
  // The comparison is of whole vectors, so a changed order fails as well as a changed code or
  // name.
  const std::vector<engine::LanguageInfo> expected = {
      {"en-US", "English"}, {"pt", "Português"}, {"es", "Español"},
      {"vi", "Tiếng Việt"}, {"ru", "Русский"},   {"hi", "हिन्दी"},
  };
  EXPECT_EQ(ShippedTable().Languages(), expected);
}

TEST(TranslationsDataTests, EveryTermHasATextInAllSixLanguagesWithTheSamePlaceholders) {
  const auto problems = Translations::FindProblems(ShippedTable());
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Comparing languages with one another cannot notice a placeholder that all of them have lost, so
// the English text is pinned to {0} directly.
TEST(TranslationsDataTests, ThePlaceholderTermReallyCarriesItsPlaceholder) {
  const std::string* english = ShippedTable().Find(TermKeys::DELAY_SECONDS, "en-US");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(Translations::Placeholders(*english), (std::set<int>{0}));
}

// Sets are compared for equality, so this fails both for a term in the file that the code does not
// name and for a named term that the file lacks. Adding a term means changing both places.
TEST(TranslationsDataTests, TheFileHoldsExactlyTheNamedTermsAndTheTenNotifications) {
  std::set<std::string> expected(TermKeys::FIXED_TERMS.begin(), TermKeys::FIXED_TERMS.end());
  for (int index = 0; index < TermKeys::NOTIFICATION_TITLE_COUNT; ++index) {
    expected.insert(std::string(TermKeys::NOTIFICATION_TITLE_PREFIX) + std::to_string(index));
    expected.insert(std::string(TermKeys::NOTIFICATION_MESSAGE_PREFIX) + std::to_string(index));
  }
  // A name listed twice would collapse in the set and go unnoticed below, so the size is checked
  // against the sum of the parts.
  EXPECT_EQ(expected.size(), TermKeys::FIXED_TERMS.size() + 2 * TermKeys::NOTIFICATION_TITLE_COUNT)
      << "a term is named twice in TermKeys";
  const auto terms = ShippedTable().Terms();
  EXPECT_EQ(std::set<std::string>(terms.begin(), terms.end()), expected);
}

// One code point inside the range is enough, which lets digits, placeholders and Latin names
// appear in a translated text. What fails is a text with no such letter at all, such as English
// copied into the Russian column.
TEST(TranslationsDataTests, TextsAreWrittenInTheirLanguagesScript) {
  for (const std::string& term : ShippedTable().Terms()) {
    if (IsFontTerm(term)) continue;
    // Vietnamese uses Latin letters, so its range starts at the accented ones: a text in plain
    // ASCII fails, a single accented letter passes. English, Portuguese and Spanish are not
    // tested, as a correct text there may be pure ASCII.
    for (const auto& [code, first, last] :
         {std::tuple{"ru", U'\u0400', U'\u04FF'}, std::tuple{"hi", U'\u0900', U'\u097F'},
          std::tuple{"vi", U'\u00C0', U'\u1EFF'}}) {
      const std::string* text = ShippedTable().Find(term, code);
      if (text == nullptr) continue;  // reported by the completeness test
      const auto points = CodePoints(*text);
      const bool inScript =
          std::any_of(points.begin(), points.end(), [&](char32_t p) { return p >= first && p <= last; });
      EXPECT_TRUE(inScript) << "\"" << term << "\" in \"" << code << "\" has no letter of its script";
    }
  }
}

struct FontCase {
  const char* code;
  const char* material;
};

class FontMaterialTermTests : public ::testing::TestWithParam<FontCase> {};

// All font terms of a language must resolve to one and the same material. English, Portuguese and
// Spanish share a file, while Vietnamese, Russian and Hindi each have their own.
TEST_P(FontMaterialTermTests, EverySecondaryTermGivesTheLanguagesCommonMaterial) {
  for (auto term : TermKeys::FONT_TERMS) {
    const std::string* text = ShippedTable().Find(term, GetParam().code);
    ASSERT_NE(text, nullptr) << term;
    EXPECT_EQ(*text, GetParam().material) << term;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FontMaterialTermTests,
    ::testing::Values(FontCase{"en-US", "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat"},
                      FontCase{"pt", "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat"},
                      FontCase{"es", "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat"},
                      FontCase{"vi", "Assets/Fonts/noto-sans-vi Material - Common.mat"},
                      FontCase{"ru", "Assets/Fonts/noto-sans-ru Material - Common.mat"},
                      FontCase{"hi", "Assets/Fonts/NotoSansDevanagari_Condensed-Regular SDF-hi Common.mat"}));

// A small table that passes the checks, for the fault cases to break one thing each.
TranslationTable GoodTable() {
  TranslationTable table;
  // Languages are added in the order of LANGUAGE_CODES because the checker reports a wrong order
  // as a problem.
  for (auto code : Translations::LANGUAGE_CODES) table.AddLanguage(std::string(code), "Name " + std::string(code));
  for (auto code : Translations::LANGUAGE_CODES) {
    // One term without a placeholder and one with {0}, so that cases can both add a placeholder
    // and drop one.
    table.SetTranslation("key_start", code, "Start " + std::string(code));
    table.SetTranslation("key_seconds", code, "{0} s " + std::string(code));
  }
  return table;
}

// Guards the fault cases: if the base table had problems of its own, they would no longer show one
// fault each.
TEST(TranslationsProblemTests, AGoodTableHasNone) { EXPECT_TRUE(Translations::FindProblems(GoodTable()).empty()); }

// The table comes from a function, so it is built when the test runs and not while the cases are
// being registered.
struct ProblemCase {
  const char* name;
  std::function<TranslationTable()> build;
  const char* problem;
};

class TranslationsProblemCaseTests : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(TranslationsProblemCaseTests, IsFoundAndNamed) {
  const auto problems = Translations::FindProblems(GetParam().build());
  // Looks for one whole line, exact to the character. Other problems may be listed beside it, as
  // one fault can cause several.
  EXPECT_NE(std::find(problems.begin(), problems.end(), GetParam().problem), problems.end()) << Join(problems);
}

// Starts from a fresh good table each time, so cases cannot affect one another. Setting a term
// that already exists replaces its text.
TranslationTable Changed(std::string_view term, std::string_view code, std::string text) {
  auto table = GoodTable();
  table.SetTranslation(term, code, std::move(text));
  return table;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationsProblemCaseTests,
    ::testing::Values(ProblemCase{"EmptyText", [] { return Changed("key_start", "vi", ""); },
                                  "\"key_start\" has no text in \"vi\""},
                      ProblemCase{"MissingText",
                                  [] {
                                    // The new term is given in English only, so the other five
                                    // languages lack it. The case looks for the Hindi line, the
                                    // last language in the order.
                                    auto table = GoodTable();
                                    table.SetTranslation("key_new", "en-US", "New");
                                    return table;
                                  },
                                  "\"key_new\" has no text in \"hi\""},
                      ProblemCase{"DroppedPlaceholder", [] { return Changed("key_seconds", "ru", "сек."); },
                                  "\"key_seconds\" in \"ru\" has the placeholders {} instead of {0}"},
                      ProblemCase{"ExtraPlaceholder", [] { return Changed("key_start", "pt", "Iniciar {1}"); },
                                  "\"key_start\" in \"pt\" has the placeholders {1} instead of {}"},
                      ProblemCase{"WrongLanguageOrder",
                                  [] {
                                    // No terms are added, so the language list is all there is to
                                    // judge. With "pt" first, index 0 is the first wrong position.
                                    TranslationTable table;
                                    for (auto code : {"pt", "en-US", "es", "vi", "ru", "hi"})
                                      table.AddLanguage(code, "Name");
                                    return table;
                                  },
                                  "language 0 should be \"en-US\""},
                      ProblemCase{"MissingLanguage",
                                  [] {
                                    // Hindi is left off the end, so the five languages present are
                                    // in the right order and the count is what is wrong.
                                    TranslationTable table;
                                    for (auto code : {"en-US", "pt", "es", "vi", "ru"}) table.AddLanguage(code, "Name");
                                    return table;
                                  },
                                  "expected 6 languages, found 5"},
                      ProblemCase{"NamelessLanguage",
                                  [] {
                                    TranslationTable table;
                                    for (auto code : Translations::LANGUAGE_CODES)
                                      table.AddLanguage(std::string(code), code == "ru" ? "" : "Name");
                                    return table;
                                  },
                                  "the language \"ru\" has no display name"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceholderCase {
  const char* text;
  std::set<int> expected;
};

class PlaceholderTests : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(PlaceholderTests, AreReadLikeTheFormatterReadsThem) {
  EXPECT_EQ(Translations::Placeholders(GetParam().text), GetParam().expected) << GetParam().text;
}

// A placeholder is a number in single braces, with an optional format after a colon: "{1:D2}"
// counts as 1. Repeats count once, and "{12}" is twelve, not one and two. Doubled braces are
// literal text, and a name in braces or a brace left open gives nothing.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceholderTests,
                         ::testing::Values(PlaceholderCase{"{0} seconds", {0}}, PlaceholderCase{"{0}/{1}", {0, 1}},
                                           PlaceholderCase{"{1:D2}:{0:D2}", {0, 1}},
                                           PlaceholderCase{"{0} and {0}", {0}}, PlaceholderCase{"{{0}} is a brace", {}},
                                           PlaceholderCase{"{name}", {}}, PlaceholderCase{"open {0", {}},
                                           PlaceholderCase{"{12}", {12}}, PlaceholderCase{"", {}}));

class TranslationsLoadTests : public testsupport::EngineTest {};

TEST_F(TranslationsLoadTests, TheShippedFileLoadsAndSwitchesTheAppsTexts) {
  ASSERT_TRUE(Translations::Load());
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en-US");
  // The term and its English text differ in one capital letter. An unknown term is shown as
  // itself, so a term equal to its text could not prove that the lookup worked.
  EXPECT_EQ(LocalizationManager::Translate("Stun gun"), "Stun Gun");
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(LocalizationManager::Translate("Stun gun"), "Súng điện");
  EXPECT_EQ(LocalizationManager::Translate("noti_title_0"), "Sẵn sàng chơi khăm chưa?");
}

TEST_F(TranslationsLoadTests, AMissingFileIsLoggedAndTheTermsAreShown) {
  // The folder itself does not exist, so the load fails on any machine.
  const auto missing = std::filesystem::temp_directory_path() / "quelmar-no-such-folder" / "translations.json";
  EXPECT_FALSE(Translations::Load(missing));
  EXPECT_TRUE(log.ContainsSubstring(missing.string()));
  EXPECT_EQ(LocalizationManager::Translate("key_settings"), "key_settings");
}

TEST(TranslationsPathTests, TheContentFolderVariableMovesTheFile) {
  const char* before = std::getenv("QUELMAR_CONTENT_DIR");
  // Copied into a string because the pointer from getenv may become invalid once setenv changes
  // the variable.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("QUELMAR_CONTENT_DIR", "/opt/quelmar/content", 1);
  // Only the path is computed here, so the folder need not exist.
  EXPECT_EQ(Translations::DefaultFilePath(),
            std::filesystem::path("/opt/quelmar/content/localization/translations.json"));
  ::unsetenv("QUELMAR_CONTENT_DIR");
  // With the variable unset, the default must lead to a real file.
  EXPECT_TRUE(std::filesystem::is_regular_file(Translations::DefaultFilePath())) << Translations::DefaultFilePath();
  // Restores the variable for later tests in the same process. The checks above are EXPECT and not
  // ASSERT, since an early return would skip this line. If it was not set before, the unset above
  // already restored that state.
  if (saved) ::setenv("QUELMAR_CONTENT_DIR", saved->c_str(), 1);
}

}  // namespace
}  // namespace content

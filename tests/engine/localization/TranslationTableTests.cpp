/*
 * Checks how a translations table is read from JSON text, built up in code and loaded from a file.
 * One small valid document serves the reading tests, while a list of broken documents pairs each
 * text with a fragment that the error message must contain. The file tests write to a directory of
 * their own and expect the same reasons, with the path added to the message.
 */
#include "engine/localization/TranslationTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// One document covers three states of a text: key_start has both languages, key_stop leaves "vi"
// out, and key_next gives "vi" an empty text. The terms are deliberately not in alphabetical
// order, which lets a test tell sorted output from file order.
const char* const VALID = R"({
  "version": 1,
  "languages": [ { "code": "en-US", "name": "English" }, { "code": "vi", "name": "Tiếng Việt" } ],
  "terms": {
    "key_start": { "en-US": "Start", "vi": "Bắt đầu" },
    "key_stop": { "en-US": "Stop" },
    "key_next": { "en-US": "Next", "vi": "" }
  }
})";

TEST(TranslationTableTests, ReadsLanguagesInFileOrderAndTextsByExactCode) {
  const auto table = TranslationTable::FromJsonText(VALID);
  // An ASSERT, because the two lines below index the list and would read past its end if it were
  // shorter.
  ASSERT_EQ(table.Languages().size(), 2u);
  EXPECT_EQ(table.Languages()[0], (LanguageInfo{"en-US", "English"}));
  EXPECT_EQ(table.Languages()[1], (LanguageInfo{"vi", "Tiếng Việt"}));
  // Stops the test on null, since the next line dereferences the result.
  ASSERT_NE(table.Find("key_start", "vi"), nullptr);
  EXPECT_EQ(*table.Find("key_start", "vi"), "Bắt đầu");
  // Codes match whole and case-sensitively: "en" does not find "en-US", and "VI" does not find
  // "vi". Any fallback between languages would have to happen outside Find.
  EXPECT_EQ(table.Find("key_start", "en"), nullptr);
  EXPECT_EQ(table.Find("key_start", "VI"), nullptr);
  // Terms come back sorted, unlike the languages: the document lists key_start, key_stop,
  // key_next.
  EXPECT_EQ(table.Terms(), (std::vector<std::string>{"key_next", "key_start", "key_stop"}));
}

TEST(TranslationTableTests, AnOmittedOrEmptyTextIsNotATranslation) {
  const auto table = TranslationTable::FromJsonText(VALID);
  // A term exists as soon as the document names it, even when one of the languages has no text for
  // it.
  EXPECT_TRUE(table.HasTerm("key_stop"));
  // Omitted text, empty text and unknown term all give the same null, so a caller needs one check
  // and never receives an empty string as a translation.
  EXPECT_EQ(table.Find("key_stop", "vi"), nullptr);
  EXPECT_EQ(table.Find("key_next", "vi"), nullptr);
  EXPECT_EQ(table.Find("key_missing", "en-US"), nullptr);
}

TEST(TranslationTableTests, BuildingInCodeRefusesEmptyAndUnknownKeys) {
  TranslationTable table;
  table.AddLanguage("en-US", "English");
  // A code can be added once; a second name for it is an error, not a rename.
  EXPECT_THROW(table.AddLanguage("en-US", "Again"), ArgumentError);
  EXPECT_THROW(table.AddLanguage("", "Nothing"), ArgumentError);
  // A language must be added before its texts. "fr" was never added here, so the text is refused
  // instead of creating the language silently.
  EXPECT_THROW(table.SetTranslation("key_start", "fr", "Démarrer"), ArgumentError);
  EXPECT_THROW(table.SetTranslation("", "en-US", "Start"), ArgumentError);
  table.SetTranslation("key_start", "en-US", "Start");
  // Languages and texts may be added in turns: "vi" arrives after key_start already has its
  // English text, and that text must survive.
  table.AddLanguage("vi", "Tiếng Việt");
  table.SetTranslation("key_start", "vi", "Bắt đầu");
  EXPECT_EQ(*table.Find("key_start", "en-US"), "Start");
  EXPECT_EQ(*table.Find("key_start", "vi"), "Bắt đầu");
}

// One broken document and the complaint it must cause. The text is a std::string because many
// cases are put together at run time.
struct MalformedCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  const char* reason;  // a part of the error message
};

class MalformedTranslationTextTests : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTranslationTextTests, IsRefusedWithItsReason) {
  try {
    (void)TranslationTable::FromJsonText(GetParam().text);
    // Reached only when the broken text was accepted. An exception of another type is not caught
    // below and fails the test through the framework.
    FAIL() << "accepted: " << GetParam().text;
  } catch (const TranslationFormatError& error) {
    // Looks for a part of the message, so the wording around the reason may change freely.
    EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
  }
}

// Wraps two JSON fragments in an otherwise correct document, so that the fault lies in the
// fragment under test. WithBody("[]", "{}") gives { "version": 1, "languages": [], "terms": {} }.
std::string WithBody(const std::string& languages, const std::string& terms) {
  return R"({ "version": 1, "languages": )" + languages + R"(, "terms": )" + terms + " }";
}
// Makes "en-US" and "ru" the known codes of the term cases, which is why "fr" counts as unknown
// there.
const std::string TWO_LANGUAGES = R"([ { "code": "en-US", "name": "English" }, { "code": "ru", "name": "Русский" } ])";

// Some cases hold two faults and so fix the order of the checks. NoVersion also has an empty
// language list, yet must complain about the version; UnknownTopLevelKey also lacks "languages",
// yet must name "langs". IllFormedUtf8 uses an ordinary literal because a raw one would not turn
// \xD0 into a byte: that byte opens a two-byte sequence which the closing quote cuts short.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTranslationTextTests,
    ::testing::Values(
        MalformedCase{"TruncatedJson", R"({ "version": 1, "languages": [)", "not valid JSON"},
        MalformedCase{"IllFormedUtf8", WithBody(TWO_LANGUAGES, "{ \"key_a\": { \"ru\": \"\xD0\" } }"),
                      "not valid JSON"},
        MalformedCase{"RootIsAnArray", "[]", "must be a JSON object"},
        MalformedCase{"NoVersion", R"({ "languages": [], "terms": {} })", "\"version\" must be 1"},
        MalformedCase{"OtherVersion", R"({ "version": 2, "languages": [], "terms": {} })", "\"version\" must be 1"},
        MalformedCase{"UnknownTopLevelKey", R"({ "version": 1, "langs": [], "terms": {} })",
                      "unknown top-level key \"langs\""},
        MalformedCase{"NoLanguages", R"({ "version": 1, "terms": {} })", "\"languages\" must be a non-empty array"},
        MalformedCase{"EmptyLanguages", WithBody("[]", "{}"), "\"languages\" must be a non-empty array"},
        MalformedCase{"LanguageNotAnObject", WithBody(R"(["en-US"])", "{}"), "languages[0] must be an object"},
        MalformedCase{"LanguageWithoutName", WithBody(R"([{ "code": "en-US" }])", "{}"),
                      "languages[0] needs a \"code\" and a \"name\""},
        MalformedCase{"EmptyCode", WithBody(R"([{ "code": "", "name": "?" }])", "{}"), "languages[0].code is empty"},
        MalformedCase{"NumericName", WithBody(R"([{ "code": "en-US", "name": 1 }])", "{}"),
                      "languages[0].name must be a text"},
        MalformedCase{"CodeListedTwice",
                      WithBody(R"([{ "code": "vi", "name": "A" }, { "code": "vi", "name": "B" }])", "{}"),
                      "the language code \"vi\" is listed twice"},
        MalformedCase{"NoTerms", R"({ "version": 1, "languages": [{ "code": "en-US", "name": "English" }] })",
                      "\"terms\" must be an object"},
        MalformedCase{"TermNotAnObject", WithBody(TWO_LANGUAGES, R"({ "key_a": "A" })"),
                      "the term \"key_a\" must map language codes to texts"},
        MalformedCase{"EmptyTerm", WithBody(TWO_LANGUAGES, R"({ "": { "en-US": "A" } })"), "a term is empty"},
        MalformedCase{"UnknownLanguageInTerm", WithBody(TWO_LANGUAGES, R"({ "key_a": { "fr": "A" } })"),
                      "the term \"key_a\" names the unknown language \"fr\""},
        MalformedCase{"TextNotAString", WithBody(TWO_LANGUAGES, R"({ "key_a": { "en-US": 5 } })"),
                      "the term \"key_a\" in \"en-US\" must be a text"},
        MalformedCase{"TermGivenTwice",
                      WithBody(TWO_LANGUAGES, R"({ "key_a": { "en-US": "A" }, "key_a": { "en-US": "B" } })"),
                      "the key \"key_a\" is given twice in one object"},
        MalformedCase{"LanguageGivenTwiceInATerm", WithBody(TWO_LANGUAGES, R"({ "key_a": { "ru": "А", "ru": "Б" } })"),
                      "the key \"ru\" is given twice in one object"}),
    [](const auto& info) { return std::string(info.param.name); });

// Duplicate keys are counted per object. "en-US" and "ru" appear under both key_a and key_b, which
// a check remembering keys across the whole document would wrongly refuse.
TEST(TranslationTableTests, EqualKeysInDifferentObjectsAreFine) {
  const auto table = TranslationTable::FromJsonText(
      WithBody(TWO_LANGUAGES, R"({ "key_a": { "en-US": "A", "ru": "А" }, "key_b": { "en-US": "B", "ru": "Б" } })"));
  EXPECT_EQ(*table.Find("key_b", "ru"), "Б");
}

// Gives each test its own directory path, but creates nothing until a test asks for it. The
// missing-file test therefore runs without even the directory.
class TranslationFileTests : public ::testing::Test {
 protected:
  void TearDown() override {
    // The overload taking an error code does not throw for file system errors, so a failed cleanup
    // cannot fail a test that passed.
    std::error_code ignored;
    std::filesystem::remove_all(_directory, ignored);
  }
  std::filesystem::path Write(const std::string& text) {
    std::filesystem::create_directories(_directory);
    const auto file = _directory / "translations.json";
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of this
    // statement, so the text is on file before the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // The process id and the test name keep tests apart when several run at once. The name can be
  // read here because the framework sets the current test before it constructs the fixture.
  std::filesystem::path _directory =
      std::filesystem::temp_directory_path() / ("quelmar-translation-table-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(TranslationFileTests, AMissingFileIsReportedWithItsPath) {
  const auto file = _directory / "absent.json";
  try {
    (void)TranslationTable::FromFile(file);
    FAIL();
  } catch (const TranslationFormatError& error) {
    // The message must carry both the path and the reason, so that a log line alone tells which
    // file to look at.
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("not found"), std::string::npos) << error.what();
  }
}

TEST_F(TranslationFileTests, AMalformedFileIsReportedWithItsPathAndReason) {
  // The only fault is "terms" being an array, so the JSON parses and the refusal comes from the
  // structure check.
  const auto file = Write(R"({ "version": 1, "languages": [ { "code": "en-US", "name": "English" } ], "terms": [] })");
  try {
    (void)TranslationTable::FromFile(file);
    FAIL();
  } catch (const TranslationFormatError& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("\"terms\" must be an object"), std::string::npos) << error.what();
  }
}

TEST_F(TranslationFileTests, ADirectoryIsNotATranslationsFile) {
  // Puts a directory where the file should be. The path exists, so a test for existence alone
  // would not catch it.
  std::filesystem::create_directories(_directory / "translations.json");
  EXPECT_THROW((void)TranslationTable::FromFile(_directory / "translations.json"), TranslationFormatError);
}

TEST_F(TranslationFileTests, AValidFileReadsLikeItsText) {
  const auto table = TranslationTable::FromFile(Write(VALID));
  EXPECT_EQ(*table.Find("key_start", "vi"), "Bắt đầu");
}

}  // namespace
}  // namespace engine

/*
 * Checks how a term is looked up in a language, how the current language changes, and how tables
 * and the remembered language are loaded. A lookup tries the current language and then the first
 * language of the table; if both fail, GetTranslation returns no value while Translate returns the
 * term itself. The manager is used through static calls, but its state goes with the running
 * engine, so a test begins without a table and a second engine can play an earlier launch.
 * Subscribers are called after a change has taken effect, so handlers can read the new texts.
 */
#include "engine/localization/LocalizationManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/PreferencesStore.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// en-US is the fallback; vi lacks one term and leaves another empty.
TranslationTable SampleTable() {
  TranslationTable table;
  // The order of these calls matters: the language added first is the fallback and becomes current
  // when no other was chosen.
  table.AddLanguage("en-US", "English");
  table.AddLanguage("vi", "Tiếng Việt");
  table.AddLanguage("ru", "Русский");
  table.SetTranslation("key_start", "en-US", "Start");
  table.SetTranslation("key_start", "vi", "Bắt đầu");
  table.SetTranslation("key_start", "ru", "Старт");
  table.SetTranslation("key_stop", "en-US", "Stop");
  table.SetTranslation("key_stop", "ru", "Стоп");
  table.SetTranslation("key_next", "en-US", "Next");
  table.SetTranslation("key_next", "vi", "");
  // Present in a language that is neither current nor first in the lookup cases, to show that a
  // third language is not searched.
  table.SetTranslation("key_only_russian", "ru", "Только по-русски");
  return table;
}

class LocalizationManagerTests : public testsupport::EngineTest {
 protected:
  // Counts on-localize events from the moment it is called.
  void CountEvents() {
    // Starting again from zero leaves out events raised by the preparation, such as setting the
    // table.
    _events = 0;
    _subscription = LocalizationManager::SubscribeOnLocalize([this] { ++_events; });
  }
  int _events = 0;
  Subscription _subscription;
};

struct LookupCase {
  const char* name;
  const char* currentCode;
  const char* term;
  // The result of GetTranslation. Without a value, Translate is expected to return the term.
  std::optional<std::string> expected;
};

class TranslationLookupTests : public LocalizationManagerTests, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(TranslationLookupTests, FollowsTheCurrentLanguageThenTheFirstLanguage) {
  LocalizationManager::SetTable(SampleTable());
  // The table must be set first: a code is accepted even when the table lacks it, and the cases
  // with "fr" and "RU" depend on that.
  LocalizationManager::SetCurrentLanguageCode(GetParam().currentCode);
  EXPECT_EQ(LocalizationManager::GetTranslation(GetParam().term), GetParam().expected);
  EXPECT_EQ(LocalizationManager::Translate(GetParam().term), GetParam().expected.value_or(GetParam().term));
}

// "RU" does not match "ru" and is treated as an unknown language, so key_stop gives the English
// "Stop" although a Russian text exists. An empty text counts as missing: key_next in vi is "" and
// gives "Next".
INSTANTIATE_TEST_SUITE_P(Cases, TranslationLookupTests,
                         ::testing::Values(LookupCase{"OwnText", "vi", "key_start", "Bắt đầu"},
                                           LookupCase{"FirstLanguageOwnText", "en-US", "key_start", "Start"},
                                           LookupCase{"MissingTextFallsBack", "vi", "key_stop", "Stop"},
                                           LookupCase{"EmptyTextFallsBack", "vi", "key_next", "Next"},
                                           LookupCase{"UnknownLanguageFallsBack", "fr", "key_stop", "Stop"},
                                           LookupCase{"NeitherLanguageHasIt", "vi", "key_only_russian", std::nullopt},
                                           LookupCase{"UnknownTerm", "ru", "key_unknown", std::nullopt},
                                           LookupCase{"CodesAreCaseSensitive", "RU", "key_stop", "Stop"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationManagerTests, WithoutATableEveryLabelShowsItsTerm) {
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "");
  EXPECT_EQ(LocalizationManager::GetTranslation("key_start"), std::nullopt);
  EXPECT_EQ(LocalizationManager::Translate("key_start"), "key_start");
}

TEST_F(LocalizationManagerTests, TheFirstTableMakesItsFirstLanguageCurrentAndALaterOneKeepsTheChoice) {
  LocalizationManager::SetTable(SampleTable());
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en-US");
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
  LocalizationManager::SetCurrentLanguageCode("ru");
  // The second table also starts with en-US, so a reset to the first language would show up here.
  LocalizationManager::SetTable(SampleTable());
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ru");
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Русский");
}

TEST_F(LocalizationManagerTests, ALanguageChangeRaisesTheEventOnceAndTheSameCodeNotAtAll) {
  LocalizationManager::SetTable(SampleTable());
  std::vector<std::string> seen;
  auto subscription =
      LocalizationManager::SubscribeOnLocalize([&] { seen.push_back(LocalizationManager::Translate("key_start")); });
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(seen, (std::vector<std::string>{"Bắt đầu"}));
  // Setting the current code again is no change, and labels are spared a needless retranslation.
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LocalizationManagerTests, AnEmptyCodeIsRefusedWithAWarning) {
  LocalizationManager::SetTable(SampleTable());
  CountEvents();
  LocalizationManager::SetCurrentLanguageCode("");
  // A refused code leaves both the language and the subscribers untouched.
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en-US");
  EXPECT_EQ(_events, 0);
  EXPECT_TRUE(log.Contains("[Localization] An empty language code was ignored"));
}

TEST_F(LocalizationManagerTests, ACodeOutsideTheTableIsTakenWithAWarningAndFallsBack) {
  LocalizationManager::SetTable(SampleTable());
  CountEvents();
  // Unlike an empty code, an unknown one becomes current and raises the event. It has no display
  // name, so CurrentLanguage is empty, and texts come from en-US.
  LocalizationManager::SetCurrentLanguageCode("fr");
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "fr");
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "");
  EXPECT_EQ(_events, 1);
  EXPECT_TRUE(log.Contains("[Localization] The language \"fr\" has no translations; its texts come from \"en-US\""));
}

TEST_F(LocalizationManagerTests, AHandlerMaySwitchTheLanguageAgainAndEveryoneEndsOnTheLatest) {
  LocalizationManager::SetTable(SampleTable());
  // This handler is subscribed first and changes the language while the event for "vi" is still
  // being delivered. The test on the code ends the recursion, because the nested event arrives
  // with "ru".
  auto redirect = LocalizationManager::SubscribeOnLocalize([] {
    if (LocalizationManager::CurrentLanguageCode() == "vi") LocalizationManager::SetCurrentLanguageCode("ru");
  });
  std::string last;
  auto follower = LocalizationManager::SubscribeOnLocalize([&] { last = LocalizationManager::Translate("key_start"); });
  LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ru");
  // What counts is the last text the follower saw. A late delivery for "vi" must not leave it with
  // the old language.
  EXPECT_EQ(last, "Старт");
}

class LocalizationFileTests : public LocalizationManagerTests {
 protected:
  void TearDown() override {
    // The error code overload keeps a failed clean-up from throwing, so the base class is still
    // torn down.
    std::error_code ignored;
    std::filesystem::remove_all(_directory, ignored);
    LocalizationManagerTests::TearDown();
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(_directory);
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before its path is handed out. Binary mode keeps the bytes as given.
    std::ofstream(_directory / name, std::ios::binary) << text;
    return _directory / name;
  }
  // The process id and the test's name keep tests that run in parallel out of each other's
  // directories. The directory itself is created on the first write.
  std::filesystem::path _directory =
      std::filesystem::temp_directory_path() / ("quelmar-localization-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The smallest useful file: en-US comes first and is therefore the fallback, and one term is
// translated into both languages.
const char* const FILE_TEXT = R"({ "version": 1,
  "languages": [ { "code": "en-US", "name": "English" }, { "code": "hi", "name": "हिन्दी" } ],
  "terms": { "key_start": { "en-US": "Start", "hi": "शुरू करें" } } })";

TEST_F(LocalizationFileTests, AMissingFileIsLoggedWithItsPathAndLabelsShowTheirTerms) {
  // Nothing has been written in this test, so the file cannot exist.
  const auto file = _directory / "translations.json";
  EXPECT_FALSE(LocalizationManager::LoadTable(file));
  EXPECT_TRUE(
      log.ContainsSubstring("[Localization] Cannot use the translations file " + file.string() + ": not found"));
  EXPECT_EQ(LocalizationManager::Translate("key_start"), "key_start");
}

TEST_F(LocalizationFileTests, AMalformedFileKeepsTheTableInUse) {
  ASSERT_TRUE(LocalizationManager::LoadTable(Write("good.json", FILE_TEXT)));
  LocalizationManager::SetCurrentLanguageCode("hi");
  CountEvents();
  // The only language entry has a code but no name. The whole file is rejected, and the Hindi text
  // from the good file has to survive.
  const auto bad = Write("bad.json", R"({ "version": 1, "languages": [ { "code": "hi" } ], "terms": {} })");
  EXPECT_FALSE(LocalizationManager::LoadTable(bad));
  EXPECT_TRUE(log.ContainsSubstring(bad.string()));
  EXPECT_TRUE(log.ContainsSubstring("languages[0] needs a \"code\" and a \"name\""));
  EXPECT_EQ(LocalizationManager::Translate("key_start"), "शुरू करें");
  EXPECT_EQ(_events, 0);
}

TEST_F(LocalizationFileTests, LoadingAFileRetranslatesOnce) {
  CountEvents();
  ASSERT_TRUE(LocalizationManager::LoadTable(Write("good.json", FILE_TEXT)));
  // Loading also makes en-US current where there was no language before, yet both changes are
  // reported by a single event.
  EXPECT_EQ(_events, 1);
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en-US");
}

TEST_F(LocalizationFileTests, TheChoiceSurvivesARelaunchThroughThePreferencesStore) {
  const auto preferencesFile = _directory / "preferences.json";
  {
    // The first launch is an engine of its own; the test's engine is the relaunch.
    engine::Engine firstLaunch;
    PreferencesStore store(preferencesFile);
    LocalizationManager::SetTable(SampleTable());
    // The memory is a pair of functions, one to read the saved code and one to store a new one.
    // Saving at once puts the choice on disk before this engine ends.
    LocalizationManager::SetLanguageMemory({[&] { return store.GetString("language"); },
                                            [&](const std::string& code) {
                                              store.SetString("language", code);
                                              store.Save();
                                            }});
    LocalizationManager::SetCurrentLanguageCode("vi");
  }

  // A fresh store reads the file again, so the choice can reach this engine only through the disk.
  PreferencesStore relaunched(preferencesFile);
  LocalizationManager::SetTable(SampleTable());
  CountEvents();
  // Installing the memory restores the saved language straight away, moving from en-US to vi with
  // one event. The storing half may be null.
  LocalizationManager::SetLanguageMemory({[&] { return relaunched.GetString("language"); }, nullptr});
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "vi");
  EXPECT_EQ(_events, 1);
}

TEST_F(LocalizationManagerTests, AStaleSavedLanguageIsIgnoredWithAWarning) {
  LocalizationManager::SetTable(SampleTable());
  std::vector<std::string> saved;
  CountEvents();
  LocalizationManager::SetLanguageMemory(
      {[] { return std::string("de"); }, [&](const std::string& code) { saved.push_back(code); }});
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en-US");
  EXPECT_EQ(_events, 0);
  EXPECT_TRUE(log.Contains("[Localization] The saved language \"de\" is not available; keeping \"en-US\""));
  LocalizationManager::SetCurrentLanguageCode("ru");
  LocalizationManager::SetCurrentLanguageCode("ru");
  // Neither the ignored "de" nor the repeated "ru" leads to a write; one real change is stored
  // once.
  EXPECT_EQ(saved, (std::vector<std::string>{"ru"}));
}

}  // namespace
}  // namespace engine

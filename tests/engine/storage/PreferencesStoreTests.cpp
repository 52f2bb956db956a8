/*
 * Checks that PreferencesStore keeps typed values in a JSON file and copes with files that are
 * missing, damaged or partly wrong. A store reads its file when it is constructed and writes it
 * when Save is called, so the tests write a file or save one store, then construct another on the
 * same path and compare. Damage comes in two kinds: a file that cannot be read as a whole is moved
 * aside and the store starts empty, while one bad value costs just its own key. LogCapture shows
 * whether an outcome was reported.
 */
#include "engine/storage/PreferencesStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/Errors.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

class PreferencesStoreTest : public testing::Test {
 protected:
  TempDirectory temp;
  std::filesystem::path file = temp.Path() / "preferences.json";
};

TEST_F(PreferencesStoreTest, EveryTypeRoundTripsExactlyThroughTheFile) {
  {
    // Closed before the next store opens, so the values below can come from the file alone.
    PreferencesStore store(file);
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("tiny", -1.0e-30f);
    store.SetFloat("huge", std::numeric_limits<float>::max());
    store.SetFloat("whole", 2.0f);
    store.SetString("name", "Zo\xc3\xab \"quoted\"\n\\ tab\t");
    store.SetString("empty", "");
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore loaded(file);

  EXPECT_EQ(loaded.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(loaded.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  // Compared exactly, so the text must carry enough digits to give back the same float; nine
  // significant digits are enough for a 32-bit float.
  EXPECT_EQ(loaded.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(loaded.GetFloat("tiny"), -1.0e-30f);
  EXPECT_EQ(loaded.GetFloat("huge"), std::numeric_limits<float>::max());
  // Were 2.0 read back as an int, the type mismatch would give the default 7 instead.
  EXPECT_EQ(loaded.GetFloat("whole", 7.0f), 2.0f) << "a whole float stays a float";
  EXPECT_EQ(loaded.GetString("name"), "Zo\xc3\xab \"quoted\"\n\\ tab\t");
  EXPECT_TRUE(loaded.HasKey("empty"));
  EXPECT_EQ(loaded.GetString("empty", "default"), "");
}

// Each whole write replaces the file (a new inode); an unchanged store must not pay a write and its syncs.
TEST_F(PreferencesStoreTest, SavingUnchangedValuesLeavesTheFileAloneAndAChangeIsWritten) {
  // Gives 0 when the file does not exist, hence the check that first is not 0.
  auto inode = [&] {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
  };
  PreferencesStore store(file);
  store.SetInt("count", 3);
  ASSERT_TRUE(store.Save());
  const auto first = inode();
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(inode(), first) << "the same text again is not written";

  PreferencesStore reopened(file);
  ASSERT_TRUE(reopened.Save());
  EXPECT_EQ(inode(), first) << "nor is the text just read";
  reopened.SetInt("count", 4);
  ASSERT_TRUE(reopened.Save());
  // The old file still exists while its replacement is written, so the two cannot share an inode
  // number.
  EXPECT_NE(inode(), first);
  EXPECT_EQ(PreferencesStore(file).GetInt("count"), 4);
}

TEST_F(PreferencesStoreTest, GettersFallBackToTheDefaultForMissingKeysAndOtherTypes) {
  PreferencesStore store(file);
  store.SetInt("count", 3);
  store.SetFloat("volume", 0.5f);
  store.SetString("name", "Ann");

  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  // There is no conversion between types: 0.5 asked for as an int gives the default -1, not 0, and
  // the int 3 is not widened to a float.
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  EXPECT_EQ(store.GetInt("name", -1), -1);
  EXPECT_EQ(store.GetFloat("count", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("count", "none"), "none");
}

TEST_F(PreferencesStoreTest, SettingAnotherTypeReplacesTheKeyInMemoryAndInTheFile) {
  {
    PreferencesStore store(file);
    store.SetInt("mode", 2);
    store.SetString("mode", "fast");
    EXPECT_EQ(store.GetInt("mode", -1), -1);
    ASSERT_TRUE(store.Save());
  }
  LogCapture log;
  PreferencesStore loaded(file);

  EXPECT_EQ(loaded.GetString("mode"), "fast");
  EXPECT_EQ(loaded.GetInt("mode", -1), -1);
  // A key found in two sections is worth a warning, so silence shows that the old entry was
  // dropped.
  EXPECT_TRUE(log.Records().empty()) << "the saved file holds the key once: " << log.OnlyLine();
}

TEST_F(PreferencesStoreTest, DeletionsAreSaved) {
  {
    PreferencesStore store(file);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
  }
  {
    PreferencesStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore emptied(file);
  EXPECT_FALSE(emptied.HasKey("b"));
}

TEST_F(PreferencesStoreTest, MissingFileIsAnEmptyStoreAndNotWorthALogLine) {
  // Set up before the store, because loading happens in its constructor.
  LogCapture log;
  PreferencesStore store(file);

  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_TRUE(log.Records().empty());
  EXPECT_FALSE(std::filesystem::exists(file)) << "loading writes nothing";
}

TEST_F(PreferencesStoreTest, RejectsEmptyKeysAndValuesTheFileCannotHold) {
  PreferencesStore store(file);

  EXPECT_THROW(store.SetInt("", 1), ArgumentError);
  EXPECT_THROW(store.SetString("", "x"), ArgumentError);
  // JSON has no numbers for NaN or infinity. The check comes before the store changes, so the key
  // does not appear after the throw.
  EXPECT_THROW(store.SetFloat("nan", std::nanf("")), ArgumentError);
  EXPECT_THROW(store.SetFloat("inf", std::numeric_limits<float>::infinity()), ArgumentError);
  EXPECT_FALSE(store.HasKey("nan"));
  EXPECT_FALSE(store.HasKey("inf"));
}

TEST_F(PreferencesStoreTest, SaveCreatesTheDirectoryAndLeavesOnlyTheFile) {
  const std::filesystem::path nested = temp.Path() / "data" / "settings" / "preferences.json";
  PreferencesStore store(nested);
  store.SetInt("a", 1);

  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());

  EXPECT_EQ(TempDirectory::List(nested.parent_path()), (std::set<std::string>{"preferences.json"}));
}

TEST_F(PreferencesStoreTest, LeftoverTempFileFromACrashedSaveIsIgnored) {
  {
    PreferencesStore store(file);
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save());
  }
  // Named as a save names its temp files, .NAME.PID-N.tmp, with JSON cut off in the middle of a
  // key. The store reads the file under its own name and ignores this one.
  TempDirectory::WriteFile(temp.Path() / ".preferences.json.4242-0.tmp", "{\"version\": 1, \"ints\": {\"lev");
  LogCapture log;

  PreferencesStore store(file);

  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
}

TEST_F(PreferencesStoreTest, FailedSaveIsLoggedAndKeepsTheValues) {
  PreferencesStore store(file);
  store.SetInt("a", 1);
  // Made after the store, which would otherwise meet a directory when it loads.
  std::filesystem::create_directory(file);  // nothing can be renamed over a directory
  LogCapture log;

  EXPECT_FALSE(store.Save());

  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.OnlyLine().find(file.string()), std::string::npos) << log.OnlyLine();
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(TempDirectory::List(temp.Path()), (std::set<std::string>{"preferences.json"})) << "no temp file left";
}

TEST_F(PreferencesStoreTest, TextThatIsNotUtf8DoesNotStopTheOtherValuesFromBeingSaved) {
  {
    PreferencesStore store(file);
    store.SetInt("kept", 5);
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The save still succeeds with one
    // warning; the text that comes back is not compared, just that the key exists.
    store.SetString("broken", "\xff\xfe");
    LogCapture log;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  }
  PreferencesStore loaded(file);
  EXPECT_EQ(loaded.GetInt("kept"), 5);
  EXPECT_TRUE(loaded.HasKey("broken"));
}

struct UnreadableCase {
  std::string name;
  std::string bytes;
};

// GoogleTest finds this overload by the argument's type and prints the name, which spares the
// failure output 200,000 brackets.
void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class PreferencesStoreUnreadableTest : public PreferencesStoreTest,
                                       public testing::WithParamInterface<UnreadableCase> {};

TEST_P(PreferencesStoreUnreadableTest, StartsEmptyWithOneWarningAndKeepsTheFileAside) {
  const std::string bytes = GetParam().bytes;
  TempDirectory::WriteFile(file, bytes);
  std::filesystem::path corrupt = file;
  corrupt += ".corrupt";

  LogCapture log;
  PreferencesStore store(file);

  EXPECT_FALSE(store.HasKey("volume"));
  EXPECT_FALSE(store.HasKey("level"));
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.Records()[0].fromEngineLog);
  EXPECT_NE(log.OnlyLine().find(file.string()), std::string::npos) << log.OnlyLine();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(TempDirectory::ReadFile(corrupt), bytes);

  store.SetInt("level", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(TempDirectory::ReadFile(corrupt), bytes) << "saving afresh leaves the unreadable file alone";
  PreferencesStore reloaded(file);
  EXPECT_EQ(reloaded.GetInt("level"), 1);
}

// The zero bytes are built by count, since a literal would end at the first one. Valid JSON is
// refused too when the top level is not an object, the version is missing or 2, or a section has
// the wrong shape. The nested case puts 100,000 arrays under an unknown key, so depth itself has
// to be limited before a recursive parser runs out of stack.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesStoreUnreadableTest,
    testing::Values(UnreadableCase{"Empty", ""},
                    UnreadableCase{"Truncated", "{\"version\": 1, \"ints\": {\"level\": 3"},
                    UnreadableCase{"NotJson", "volume=0.5\n"}, UnreadableCase{"ZeroFilled", std::string(32, '\0')},
                    UnreadableCase{"TopLevelArray", "[1, 2]"},
                    UnreadableCase{"NoVersion", "{\"ints\": {\"level\": 3}}"},
                    UnreadableCase{"NewerVersion", "{\"version\": 2, \"ints\": {\"level\": 3}}"},
                    UnreadableCase{"SectionNotAnObject", "{\"version\": 1, \"ints\": [3]}"},
                    UnreadableCase{"NestedBeyondTheLimit", "{\"version\": 1, \"x\": " + std::string(100000, '[') +
                                                               std::string(100000, ']') + "}"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

// One bad value beside good ones: the language and the other settings survive, the bad key is named.
struct BadValueCase {
  std::string name;
  std::string section;  // where the bad value sits, beside the good ones
  std::string entry;    // "\"key\": value"
  std::string key;
};

void PrintTo(const BadValueCase& c, std::ostream* out) { *out << c.name; }

class PreferencesStoreBadValueTest : public PreferencesStoreTest, public testing::WithParamInterface<BadValueCase> {};

TEST_P(PreferencesStoreBadValueTest, DropsOnlyThatKeyKeepsTheOthersAndNamesIt) {
  const BadValueCase& c = GetParam();
  // Holds one good entry per section. The case's entry is added behind the one in its section, so
  // IntWithFraction gives "ints": {"level": 3, "count": 1.5}.
  std::map<std::string, std::string> sections = {
      {"ints", "\"level\": 3"}, {"floats", "\"volume\": 0.5"}, {"strings", "\"language\": \"vi\""}};
  sections[c.section] += ", " + c.entry;
  std::string text = "{\"version\": 1";
  for (const auto& [name, entries] : sections) text += ", \"" + name + "\": {" + entries + "}";
  text += "}";
  TempDirectory::WriteFile(file, text);
  LogCapture log;

  PreferencesStore store(file);

  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_EQ(store.GetString("language"), "vi");
  // The key in two sections is the exception: floats holds level 3.5 and comes first in the sorted
  // map, yet the int 3 is what stays, so the key still exists.
  if (c.key != "level") {
    EXPECT_FALSE(store.HasKey(c.key));
  }
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_NE(log.OnlyLine().find("\"" + c.key + "\""), std::string::npos) << log.OnlyLine();
  // Unlike an unreadable file, one with a bad value is not moved aside.
  EXPECT_TRUE(std::filesystem::exists(file)) << "the file stays where it is";
}

// The first two int cases sit one past each end of the 32-bit range, 2147483647 and -2147483648.
// 1e300 fits a double but not a float, whose largest value is about 3.4e38, and 1e400 is too large
// even for a double. These, and the 401-digit integer, must cost a single key rather than the
// whole file.
INSTANTIATE_TEST_SUITE_P(Values, PreferencesStoreBadValueTest,
                         testing::Values(BadValueCase{"IntBeyondInt32", "ints", "\"count\": 2147483648", "count"},
                                         BadValueCase{"IntBelowInt32", "ints", "\"count\": -2147483649", "count"},
                                         BadValueCase{"IntWithFraction", "ints", "\"count\": 1.5", "count"},
                                         BadValueCase{"FloatAsText", "floats", "\"pitch\": \"0.5\"", "pitch"},
                                         BadValueCase{"FloatBeyondFloat", "floats", "\"pitch\": 1e300", "pitch"},
                                         BadValueCase{"FloatBeyondDouble", "floats", "\"pitch\": 1e400", "pitch"},
                                         BadValueCase{"FloatBelowDouble", "floats", "\"pitch\": -1e400", "pitch"},
                                         BadValueCase{"IntBeyondDouble", "ints", "\"count\": 1" + std::string(400, '0'),
                                                      "count"},
                                         BadValueCase{"StringAsNumber", "strings", "\"name\": 4", "name"},
                                         BadValueCase{"StringAsObject", "strings", "\"name\": {\"a\": 1}", "name"},
                                         BadValueCase{"KeyInTwoSections", "floats", "\"level\": 3.5", "level"}),
                         [](const testing::TestParamInfo<BadValueCase>& info) { return info.param.name; });

// The first store moves its file to .corrupt and is closed; the second finds that name taken and
// goes on to .corrupt.2.
TEST_F(PreferencesStoreTest, AnotherUnreadableFileDoesNotOverwriteTheOneKeptEarlier) {
  std::filesystem::path first = file, second = file;
  first += ".corrupt";
  second += ".corrupt.2";
  TempDirectory::WriteFile(file, "first");
  { PreferencesStore store(file); }
  TempDirectory::WriteFile(file, "second");
  LogCapture log;

  PreferencesStore store(file);

  EXPECT_EQ(TempDirectory::ReadFile(first), "first");
  EXPECT_EQ(TempDirectory::ReadFile(second), "second");
  EXPECT_NE(log.OnlyLine().find(second.string()), std::string::npos) << log.OnlyLine();
}

TEST_F(PreferencesStoreTest, AcceptsAFileWithMissingSectionsAndWholeNumbersForFloats) {
  // The 1 is written without a fraction, but the section gives the type, so it loads as a float.
  // The absent ints and strings are read as empty.
  TempDirectory::WriteFile(file, "{\"version\": 1, \"floats\": {\"volume\": 1}}");
  LogCapture log;

  PreferencesStore store(file);

  EXPECT_EQ(store.GetFloat("volume"), 1.0f);
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
}

}  // namespace
}  // namespace engine

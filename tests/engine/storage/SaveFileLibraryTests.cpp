/*
 * Exercises SaveFileLibrary, which keeps named JSON records as files in one directory. Save and
 * Load work on raw JSON, SaveAs and LoadAs on a type that converts to it. A missing record gives
 * no value and no log line; a damaged one gives no value, a warning, and a copy under a .corrupt
 * name so that a later save cannot destroy it. A name that could lead out of the directory is
 * refused by the calls that take one. The tests also read the directory itself to see what was
 * left behind.
 */
#include "engine/storage/SaveFileLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

struct Profile {
  std::string name;
  int level = 0;
};
// Defines to_json and from_json in this namespace, where the JSON library finds them by the type.
// Reading a record that lacks name or level throws, which LoadAs has to turn into an absent
// record.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Profile, name, level)

class SaveFileLibraryTest : public testing::Test {
 protected:
  TempDirectory temp;
  std::filesystem::path directory = temp.Path() / "saves";
  // Needs directory, which needs temp, so the three are declared in this order.
  SaveFileLibrary library{directory};
};

TEST_F(SaveFileLibraryTest, CreatesItsDirectory) {
  SaveFileLibrary nested(temp.Path() / "a" / "b");
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "a" / "b"));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
}

TEST_F(SaveFileLibraryTest, SavedRecordsLoadBackAndCanBeDeleted) {
  // The inner list of two strings becomes a JSON array, not an object, because its elements are
  // not pairs. 0.25 is exact in binary, so the comparison is not about rounding.
  const nlohmann::json record = {{"coins", 12}, {"items", {"sword", "Zo\xc3\xab"}}, {"ratio", 0.25}};
  EXPECT_FALSE(library.Exists("slot1.json"));

  ASSERT_TRUE(library.Save("slot1.json", record));
  EXPECT_TRUE(library.Exists("slot1.json"));
  EXPECT_EQ(library.Load("slot1.json"), record);

  EXPECT_TRUE(library.Delete("slot1.json"));
  EXPECT_FALSE(library.Exists("slot1.json"));
  // Delete says whether there was a record to remove, so the second call gives false.
  EXPECT_FALSE(library.Delete("slot1.json"));
  EXPECT_EQ(library.Load("slot1.json"), std::nullopt);
}

TEST_F(SaveFileLibraryTest, MissingRecordIsAbsentWithoutALogLine) {
  LogCapture log;
  EXPECT_EQ(library.Load("never.json"), std::nullopt);
  EXPECT_EQ(library.LoadAs<Profile>("never.json"), std::nullopt);
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
}

TEST_F(SaveFileLibraryTest, SavingReplacesTheWholeRecordAndLeavesNoTempFiles) {
  // The long record comes first, so text written over it in place would leave a tail of x
  // characters behind the short one.
  ASSERT_TRUE(library.Save("slot.json", {{"long", std::string(4096, 'x')}}));
  ASSERT_TRUE(library.Save("slot.json", {{"short", 1}}));

  EXPECT_EQ(library.Load("slot.json"), (nlohmann::json{{"short", 1}}));
  EXPECT_EQ(TempDirectory::List(directory), (std::set<std::string>{"slot.json"}));
}

// A save replaces the file whole (a new inode); the same record again must not pay a write and its syncs.
TEST_F(SaveFileLibraryTest, SavingTheSameRecordAgainLeavesTheFileAlone) {
  auto inode = [&] {
    struct stat info {};
    return ::stat((directory / "slot.json").c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
  };
  const nlohmann::json record = {{"coins", 12}};
  ASSERT_TRUE(library.Save("slot.json", record));
  const auto first = inode();
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(library.Save("slot.json", record));
  EXPECT_EQ(inode(), first);
  ASSERT_TRUE(library.Save("slot.json", {{"coins", 13}}));
  EXPECT_NE(inode(), first);
  EXPECT_EQ(library.Load("slot.json"), (nlohmann::json{{"coins", 13}}));
}

TEST_F(SaveFileLibraryTest, TypedRecordsRoundTrip) {
  ASSERT_TRUE(library.SaveAs("profile.json", Profile{"Ann", 7}));

  const std::optional<Profile> loaded = library.LoadAs<Profile>("profile.json");

  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->name, "Ann");
  EXPECT_EQ(loaded->level, 7);
}

TEST_F(SaveFileLibraryTest, LeftoverTempFileFromACrashedSaveDoesNotAffectLoadsOrSaves) {
  ASSERT_TRUE(library.SaveAs("profile.json", Profile{"Ann", 1}));
  // What a save that died before its rename leaves behind: a partial newer record under a temp name.
  const std::filesystem::path leftover = directory / ".profile.json.4242-0.tmp";
  TempDirectory::WriteFile(leftover, "{\"name\": \"Ann\", \"lev");
  LogCapture log;

  // Loading finds the last complete record, level 1, though the leftover is newer.
  const std::optional<Profile> loaded = library.LoadAs<Profile>("profile.json");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->level, 1);

  ASSERT_TRUE(library.SaveAs("profile.json", Profile{"Ann", 2}));
  EXPECT_EQ(library.LoadAs<Profile>("profile.json")->level, 2);
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
}

TEST_F(SaveFileLibraryTest, LeftoverTempFileAloneIsNoRecord) {
  // A first save that died leaves nothing under the real name, so the record counts as missing,
  // not as damaged.
  TempDirectory::WriteFile(directory / ".fresh.json.4242-0.tmp", "{\"name\": ");
  LogCapture log;

  EXPECT_FALSE(library.Exists("fresh.json"));
  EXPECT_EQ(library.Load("fresh.json"), std::nullopt);
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
}

TEST_F(SaveFileLibraryTest, FailedSaveReturnsFalseLogsAndLeavesNoTempFile) {
  std::filesystem::create_directory(directory / "taken.json");  // nothing can be renamed over a directory
  LogCapture log;

  EXPECT_FALSE(library.Save("taken.json", {{"a", 1}}));

  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.OnlyLine().find("taken.json"), std::string::npos) << log.OnlyLine();
  EXPECT_EQ(TempDirectory::List(directory), (std::set<std::string>{"taken.json"}));
}

TEST_F(SaveFileLibraryTest, RecordThatCannotBeWrittenAsJsonFailsAndKeepsTheOldOne) {
  ASSERT_TRUE(library.Save("slot.json", {{"name", "old"}}));
  LogCapture log;

  // The JSON library throws when asked to write text that is not UTF-8. The failure has to come
  // before the file is touched, or the old record would be lost. PreferencesStore, by contrast,
  // saves with a warning.
  EXPECT_FALSE(library.Save("slot.json", {{"name", "\xff\xfe"}}));

  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(library.Load("slot.json"), (nlohmann::json{{"name", "old"}}));
}

TEST_F(SaveFileLibraryTest, AnotherBadRecordDoesNotOverwriteTheOneMovedAsideEarlier) {
  TempDirectory::WriteFile(directory / "slot.json", "first");
  EXPECT_EQ(library.Load("slot.json"), std::nullopt);
  TempDirectory::WriteFile(directory / "slot.json", "second");

  EXPECT_EQ(library.Load("slot.json"), std::nullopt);

  EXPECT_EQ(TempDirectory::ReadFile(directory / "slot.json.corrupt"), "first");
  EXPECT_EQ(TempDirectory::ReadFile(directory / "slot.json.corrupt.2"), "second");
}

// A thousand earlier copies once made the next one overwrite the last: now the newest few are kept, each
// new one takes a fresh name, and what was dropped is logged.
TEST_F(SaveFileLibraryTest, ManySetAsideCopiesKeepTheNewestFewAndNeverOverwriteOne) {
  // The first copy has no number and the second is .2, so these are copies 1 to 1000 with no gap.
  TempDirectory::WriteFile(directory / "slot.json.corrupt", "copy 1");
  for (int n = 2; n <= 1000; ++n) {
    TempDirectory::WriteFile(directory / ("slot.json.corrupt." + std::to_string(n)), "copy " + std::to_string(n));
  }
  TempDirectory::WriteFile(directory / "slot.json", "newest");
  LogCapture log;

  EXPECT_EQ(library.Load("slot.json"), std::nullopt);

  EXPECT_EQ(TempDirectory::ReadFile(directory / "slot.json.corrupt.1001"), "newest");
  EXPECT_EQ(TempDirectory::ReadFile(directory / "slot.json.corrupt.1000"), "copy 1000");
  std::set<std::string> expected;
  // The new copy 1001 counts among the kept ones. If KEPT_ASIDE_COPIES were 3, the loop would run
  // from 999 to 1001.
  for (int n = 1001 - AtomicFile::KEPT_ASIDE_COPIES + 1; n <= 1001; ++n) {
    expected.insert("slot.json.corrupt." + std::to_string(n));
  }
  EXPECT_EQ(TempDirectory::List(directory), expected);
  ASSERT_EQ(log.Count(LogLevel::Warning), 2u) << "the record set aside, and the copies dropped";
  // The dropped copies are logged first, oldest first by number; in plain text order .corrupt.10
  // would come before .corrupt.2.
  EXPECT_NE(log.Records()[0].text.find("slot.json.corrupt, slot.json.corrupt.2,"), std::string::npos)
      << log.Records()[0].text;

  // The next damaged record follows on.
  TempDirectory::WriteFile(directory / "slot.json", "after");
  EXPECT_EQ(library.Load("slot.json"), std::nullopt);
  // The number follows the highest in use, not the lowest free one: .corrupt is free again by now
  // but is not reused.
  EXPECT_EQ(TempDirectory::ReadFile(directory / "slot.json.corrupt.1002"), "after");
  EXPECT_EQ(TempDirectory::ReadFile(directory / "slot.json.corrupt.1001"), "newest");
}

// A copy of another record, or a name that only looks like a copy, is not counted or touched.
TEST_F(SaveFileLibraryTest, SetAsideCountsOnlyThatRecordsOwnCopies) {
  // Of these four only slot.json.corrupt.7 counts as a copy, so the next is 8. The others belong
  // to another record, have no number, or merely start alike.
  for (const char* name : {"other.json.corrupt", "slot.json.corrupt.x", "slot.json.corrupted", "slot.json.corrupt.7"}) {
    TempDirectory::WriteFile(directory / name, name);
  }
  TempDirectory::WriteFile(directory / "slot.json", "bad");

  EXPECT_EQ(library.Load("slot.json"), std::nullopt);

  EXPECT_EQ(TempDirectory::ReadFile(directory / "slot.json.corrupt.8"), "bad");
  EXPECT_EQ(TempDirectory::List(directory),
            (std::set<std::string>{"other.json.corrupt", "slot.json.corrupt.x", "slot.json.corrupted",
                                   "slot.json.corrupt.7", "slot.json.corrupt.8"}));
}

// A record that cannot be used, and how it is read.
struct BadRecordCase {
  std::string name;
  std::string bytes;
  bool typed;  // read with LoadAs<Profile> rather than Load
};

void PrintTo(const BadRecordCase& c, std::ostream* out) { *out << c.name; }

class SaveFileLibraryBadRecordTest : public SaveFileLibraryTest, public testing::WithParamInterface<BadRecordCase> {};

TEST_P(SaveFileLibraryBadRecordTest, LoadsAsAbsentWithOneWarningAndIsMovedAsideFirst) {
  const BadRecordCase& param = GetParam();
  const std::filesystem::path file = directory / "slot.json";
  const std::filesystem::path aside = directory / "slot.json.corrupt";
  TempDirectory::WriteFile(file, param.bytes);
  LogCapture log;

  // Both calls have to treat a bad record alike, so each case names the one it runs through.
  const bool absent =
      param.typed ? !library.LoadAs<Profile>("slot.json").has_value() : !library.Load("slot.json").has_value();

  EXPECT_TRUE(absent);
  ASSERT_EQ(log.Records().size(), 1u) << "exactly one line";
  EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.Records()[0].fromEngineLog);
  EXPECT_NE(log.OnlyLine().find(file.string()), std::string::npos) << log.OnlyLine();
  EXPECT_FALSE(library.Exists("slot.json"));
  EXPECT_EQ(TempDirectory::ReadFile(aside), param.bytes);

  // The caller's fresh record does not touch the bad one.
  ASSERT_TRUE(library.SaveAs("slot.json", Profile{"new", 1}));
  EXPECT_EQ(library.LoadAs<Profile>("slot.json")->name, "new");
  EXPECT_EQ(TempDirectory::ReadFile(aside), param.bytes);
}

// The wrong shapes are valid JSON that Load would return, so they run through LoadAs, where the
// conversion to Profile fails. Trailing text after a complete object makes the whole record bad,
// and 1e400 is too large for a double. Names are letters only, as GoogleTest builds test names
// from them.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveFileLibraryBadRecordTest,
    testing::Values(BadRecordCase{"Empty", "", false}, BadRecordCase{"EmptyTyped", "", true},
                    BadRecordCase{"Truncated", "{\"name\": \"Ann\", \"lev", false},
                    BadRecordCase{"TruncatedTyped", "{\"name\": \"Ann\", \"lev", true},
                    BadRecordCase{"NotJson", "name=Ann\n", false},
                    BadRecordCase{"ZeroFilled", std::string(64, '\0'), false},
                    BadRecordCase{"TrailingGarbage", "{\"name\": \"Ann\", \"level\": 1} x", false},
                    BadRecordCase{"NumberBeyondADouble", "{\"name\": \"Ann\", \"level\": 1e400}", true},
                    BadRecordCase{"WrongShapeArray", "[1, 2, 3]", true},
                    BadRecordCase{"WrongShapeMissingField", "{\"name\": \"Ann\"}", true},
                    BadRecordCase{"WrongShapeFieldType", "{\"name\": \"Ann\", \"level\": \"high\"}", true},
                    BadRecordCase{"NestedBeyondTheLimit", std::string(100000, '[') + std::string(100000, ']'), false}),
    [](const testing::TestParamInfo<BadRecordCase>& info) { return info.param.name; });

// Names that must never reach outside the data directory; "{outside}" stands for a path beside it.
class SaveFileLibraryNameTest : public SaveFileLibraryTest, public testing::WithParamInterface<std::string> {
 protected:
  // The parameters are fixed before a fixture exists, so the temporary path is filled in here.
  // Joining an absolute path to the directory would give the absolute path alone and so leave the
  // directory.
  std::string Name() const {
    std::string name = GetParam();
    const std::string marker = "{outside}";
    if (auto at = name.find(marker); at != std::string::npos) {
      name.replace(at, marker.size(), (temp.Path() / "outside.json").string());
    }
    return name;
  }
};

TEST_P(SaveFileLibraryNameTest, IsRefusedByEveryCallWithALogLine) {
  const std::string name = Name();
  LogCapture log;

  EXPECT_FALSE(library.Save(name, {{"a", 1}}));
  EXPECT_FALSE(library.SaveAs(name, Profile{"Ann", 1}));
  EXPECT_EQ(library.Load(name), std::nullopt);
  EXPECT_EQ(library.LoadAs<Profile>(name), std::nullopt);
  EXPECT_FALSE(library.Exists(name));
  EXPECT_FALSE(library.Delete(name));

  // Six calls, six lines: a caller gets the ordinary false or absent result, so the log is where a
  // bad name shows.
  EXPECT_EQ(log.Count(LogLevel::Error), 6u) << "one line per refused call";
  EXPECT_FALSE(SaveFileLibrary::NameProblem(name).empty());
  EXPECT_EQ(TempDirectory::List(temp.Path()), (std::set<std::string>{"saves"})) << "nothing written beside it";
  EXPECT_TRUE(TempDirectory::List(directory).empty()) << "nothing written inside it";
}

// The backslash is refused although it is an ordinary character in POSIX file names. The last
// value gives its length, 3, because a plain literal would end at the null byte; a system call
// would likewise see just "a". No name function is passed, so the cases are numbered.
INSTANTIATE_TEST_SUITE_P(Names, SaveFileLibraryNameTest,
                         testing::Values("", ".", "..", "{outside}", "../outside.json", "sub/inner.json",
                                         "sub\\inner.json", "..\\outside.json", std::string("a\0b", 3)));

TEST_F(SaveFileLibraryTest, AcceptsPlainNamesThatOnlyLookUnusual) {
  // Dots are a problem when they are the whole name, as . or .., so three dots and slot..json are
  // plain file names.
  for (const std::string name : {"...", "..slot", "slot..json", ".hidden", "slot 1.json"}) {
    EXPECT_TRUE(SaveFileLibrary::NameProblem(name).empty()) << name;
    EXPECT_TRUE(library.Save(name, {{"n", name}})) << name;
    EXPECT_EQ(library.Load(name), (nlohmann::json{{"n", name}})) << name;
  }
}

}  // namespace
}  // namespace engine

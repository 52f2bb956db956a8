/*
 * Opens the engine's storage in a temporary directory and checks which leftover files of
 * interrupted saves it removes, what it logs, and which engine the static AppStorage calls act on.
 * The fixture holds an engine of its own; the tests either point it at dataDir through OpenIn or
 * make a second engine with dataDir in its options.
 */
#include "engine/storage/AppStorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>

#include "engine/loop/Engine.h"

#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class AppStorageTest : public testing::Test {
 protected:
  // The time is set after the write, which would otherwise reset it to now.
  void WriteAged(const std::filesystem::path& path, std::chrono::seconds age) {
    TempDirectory::WriteFile(path, "partial");
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
  }

  // The order matters: dataDir is built from temp, and members are destroyed in reverse, so the
  // engine goes before the directory it uses.
  TempDirectory temp;
  std::filesystem::path dataDir = temp.Path() / "data";
  Engine engine;
};

// Kills during saves leave ".NAME.PID-N.tmp" behind; each launch removes those that are clearly dead.
TEST_F(AppStorageTest, OpeningRemovesOnlyOldTempFilesOfOtherProcessesInTheDataDirectory) {
  std::filesystem::create_directories(dataDir / "sub");
  const std::string self = std::to_string(::getpid());
  const std::string other = std::to_string(::getpid() + 100000);
  WriteAged(dataDir / (".preferences.json." + other + "-0.tmp"), 2h);
  // Removed at 61 seconds while the next is kept at 5, so the age limit lies between the two.
  WriteAged(dataDir / (".analytic.data." + other + "-17.tmp"), 61s);
  WriteAged(dataDir / (".analytic.data." + other + "-18.tmp"), 5s);     // a save that may still be running
  WriteAged(dataDir / (".preferences.json." + self + "-3.tmp"), 2h);    // this process's own
  WriteAged(dataDir / ".notes.tmp", 2h);                                // not a temp file of a save
  WriteAged(dataDir / ("preferences.json." + other + "-0.tmp"), 2h);    // no leading dot
  WriteAged(dataDir / "sub" / (".slot.json." + other + "-0.tmp"), 2h);  // below the data directory
  WriteAged(temp.Path() / (".slot.json." + other + "-0.tmp"), 2h);      // beside it
  LogCapture log;

  AppStorage::OpenIn(engine, dataDir);

  EXPECT_EQ(TempDirectory::List(dataDir),
            (std::set<std::string>{".analytic.data." + other + "-18.tmp", ".preferences.json." + self + "-3.tmp",
                                   ".notes.tmp", "preferences.json." + other + "-0.tmp", "sub"}));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "sub" / (".slot.json." + other + "-0.tmp")));
  EXPECT_TRUE(std::filesystem::exists(temp.Path() / (".slot.json." + other + "-0.tmp")));
  ASSERT_EQ(log.Count(LogLevel::Info), 1u);
  // OnlyLine gives a count marker unless there is exactly one line, so this also fails if more was
  // logged.
  EXPECT_NE(log.OnlyLine().find("Removed 2 temp files"), std::string::npos) << log.OnlyLine();
}

TEST_F(AppStorageTest, OpeningSaysNothingWhenThereIsNoStaleTempFile) {
  LogCapture log;
  AppStorage::OpenIn(engine, dataDir);
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
}

// The program chooses the directory once, for its engine; every engine keeps its own.
TEST_F(AppStorageTest, AnEngineOpensTheDataDirectoryItWasMadeWith) {
  EngineOptions options;
  options.dataDirectory = dataDir;
  // Placed before the scope to hear the engine's start and shutdown.
  LogCapture log;
  {
    // The fixture's engine already exists, so this newer one becomes current until the scope ends.
    Engine app(std::move(options));
    AppStorage::Preferences().SetInt("launches", 3);
    AppStorage::Preferences().Save();
    EXPECT_EQ(AppStorage::DataDirectory(), dataDir);
  }
  EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.json"));
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
  EXPECT_EQ(&AppStorage::Current(), &engine.Subsystem<AppStorage>()) << "the older engine is current again";
  EXPECT_NE(AppStorage::DataDirectory(), dataDir);
}

}  // namespace
}  // namespace engine

/*
 * Checks which leftover temp files a configure call deletes from a data directory and what it logs
 * about them. The fixture plants files of chosen ages in a fresh directory. Each test starts its
 * log capture just before configuring, so the captured lines come from that call alone.
 */
#include "engine/storage/AppStorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class AppStorageTest : public testing::Test {
 protected:
  void WriteAged(const std::filesystem::path& path, std::chrono::seconds age) {
    TempDirectory::WriteFile(path, "partial");
    // Backdating has to follow the write, because writing sets the modification time to now.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
  }

  // Declared before the path below, whose initialiser reads it.
  TempDirectory temp;
  std::filesystem::path dataDir = temp.Path() / "data";
};

// Kills during saves leave ".NAME.PID-N.tmp" behind; each launch removes those that are clearly dead.
TEST_F(AppStorageTest, ConfigureRemovesOnlyOldTempFilesOfOtherProcessesInTheDataDirectory) {
  std::filesystem::create_directories(dataDir / "sub");
  const std::string self = std::to_string(::getpid());
  const std::string other = std::to_string(::getpid() + 100000);
  WriteAged(dataDir / (".preferences.json." + other + "-0.tmp"), 2h);
  // This file must go while the 5 s one below stays, so the age limit lies between the two.
  WriteAged(dataDir / (".analytic.data." + other + "-17.tmp"), 61s);
  WriteAged(dataDir / (".analytic.data." + other + "-18.tmp"), 5s);     // a save that may still be running
  WriteAged(dataDir / (".preferences.json." + self + "-3.tmp"), 2h);    // this process's own
  WriteAged(dataDir / ".notes.tmp", 2h);                                // not a temp file of a save
  WriteAged(dataDir / ("preferences.json." + other + "-0.tmp"), 2h);    // no leading dot
  WriteAged(dataDir / "sub" / (".slot.json." + other + "-0.tmp"), 2h);  // below the data directory
  WriteAged(temp.Path() / (".slot.json." + other + "-0.tmp"), 2h);      // beside it
  LogCapture log;

  AppStorage::Configure(dataDir);

  EXPECT_EQ(TempDirectory::List(dataDir),
            (std::set<std::string>{".analytic.data." + other + "-18.tmp", ".preferences.json." + self + "-3.tmp",
                                   ".notes.tmp", "preferences.json." + other + "-0.tmp", "sub"}));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "sub" / (".slot.json." + other + "-0.tmp")));
  EXPECT_TRUE(std::filesystem::exists(temp.Path() / (".slot.json." + other + "-0.tmp")));
  ASSERT_EQ(log.Count(LogLevel::Info), 1u);
  // OnlyLine gives a marker when there is more than one record, so this also fails if a line of
  // another level was logged.
  EXPECT_NE(log.OnlyLine().find("Removed 2 temp files"), std::string::npos) << log.OnlyLine();
}

TEST_F(AppStorageTest, ConfigureSaysNothingWhenThereIsNoStaleTempFile) {
  LogCapture log;
  // Nothing has created the data directory yet, so its absence must not be reported either.
  AppStorage::Configure(dataDir);
  EXPECT_TRUE(log.Records().empty()) << log.OnlyLine();
}

}  // namespace
}  // namespace engine

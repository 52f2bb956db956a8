/*
 * Plays the same scripts through two drivers, HeadlessRunner::Execute and a ScriptPlayer asked
 * before each frame, and expects the same outcome from both. Play builds a host on an empty data
 * directory, runs the script with a trace attached, then reads the mark lines back from the trace
 * file. The marks and their times are thus the evidence of which commands ran and when.
 */
#include "platform/desktop/program/ScriptPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/HeadlessRunner.h"
#include "platform/desktop/program/Trace.h"

namespace {

namespace fs = std::filesystem;

// A mark command as the trace recorded it, with its time in seconds.
struct Mark {
  std::string text;
  double time;
};

// Starts as not passed, so a run that never reaches a final status counts as a failure.
struct Outcome {
  bool passed = false;
  std::string failure;
  std::vector<Mark> marks;
};

enum class Driver { Headless, WallClock };

// One script played on a fresh headless host, either as the headless runner plays it (the manual clock run
// for each wait) or as the window does (the player asked before every frame, with the engine's real time,
// here the manual clock's).
Outcome Play(Driver driver, const std::string& script, double maxSeconds) {
  // The process id keeps test processes that run at the same time out of each other's data, and
  // removing the directory first clears what an aborted run may have left.
  const fs::path data = fs::temp_directory_path() / ("quelmar-script-player-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const fs::path tracePath = data.string() + ".trace.jsonl";
  Outcome outcome;
  {
    desktop::AppHostOptions options;
    options.content = content::ForApp();
    options.dataDir = data.string();
    desktop::AppHost host(options);
    EXPECT_TRUE(host.Error().empty()) << host.Error();
    // Declared after the host so that it is destroyed before it: the trace is built on the host's
    // engine and native library.
    desktop::Trace trace(tracePath.string(), host.Engine(), host.Native());
    auto parsed = desktop::ParseScript(script);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    if (driver == Driver::Headless) {
      outcome.passed = desktop::HeadlessRunner::Execute(host, parsed.commands, outcome.failure, maxSeconds, &trace);
    } else {
      desktop::ScriptPlayer player(host, parsed.commands, maxSeconds, &trace);
      // The cap keeps a player that never finishes from hanging the test. Running out of frames
      // leaves passed false and failure empty.
      for (int frame = 0; frame < 10000; ++frame) {
        // Asking before the frame lets commands due at time 0 play before the first frame moves
        // the clock.
        auto status = player.BeforeFrame(host.Engine().GetTime().RealtimeSinceStartup());
        if (status != desktop::ScriptPlayer::Status::Running) {
          outcome.passed = status == desktop::ScriptPlayer::Status::Done;
          outcome.failure = player.Failure();
          break;
        }
        host.Engine().RunFrame();
      }
    }
  }
  // Read after the block above has ended, when the trace is gone and its file is complete.
  std::ifstream lines(tracePath);
  for (std::string line; std::getline(lines, line);) {
    auto json = nlohmann::json::parse(line);
    if (json["type"] == "mark") outcome.marks.push_back({json["text"], json["time"]});
  }
  // The error_code overloads do not throw, so a failed cleanup does not fail the test.
  std::error_code error;
  fs::remove_all(data, error);
  fs::remove(tracePath, error);
  return outcome;
}

// One script with its expected outcome. A maxSeconds of -1 sets no limit: the Waits script runs
// for 1.5 seconds under it.
struct ScriptCase {
  const char* name;
  const char* script;
  double maxSeconds;
  bool passes;
  const char* failure;
  std::vector<Mark> marks;
};

class ScriptPlayerTest : public ::testing::TestWithParam<std::tuple<ScriptCase, Driver>> {
 protected:
  // The console switch is static and outlives the test, so TearDown has to turn it back on.
  void SetUp() override { engine::Log::SetConsoleOutput(false); }
  void TearDown() override { engine::Log::SetConsoleOutput(true); }
};

TEST_P(ScriptPlayerTest, BothRunnersPlayTheScriptAtTheSameTimes) {
  const auto& [scriptCase, driver] = GetParam();
  Outcome outcome = Play(driver, scriptCase.script, scriptCase.maxSeconds);
  EXPECT_EQ(outcome.passed, scriptCase.passes);
  EXPECT_EQ(outcome.failure, scriptCase.failure);
  // Stops here on a different count, since the loop indexes both lists with the same i.
  ASSERT_EQ(outcome.marks.size(), scriptCase.marks.size());
  for (std::size_t i = 0; i < outcome.marks.size(); ++i) {
    EXPECT_EQ(outcome.marks[i].text, scriptCase.marks[i].text);
    // The wall-clock driver may play a command one frame after its wait ends.
    EXPECT_NEAR(outcome.marks[i].time, scriptCase.marks[i].time, 1.0 / 60 + 1e-6) << outcome.marks[i].text;
  }
}

// Combine runs each of the five scripts with both drivers, ten tests in all. In Waits the times
// add up: b comes at 1, "wait 0" adds nothing, and c comes at 1 + 0.5 = 1.5. The time limit ends a
// run as a pass and not as a failure: "wait 10" is cut at 0.5 seconds and "late" is never marked.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptPlayerTest,
    ::testing::Combine(
        ::testing::Values(ScriptCase{"Waits",
                                     "mark a\nwait 1\nmark b\nwait 0\nwait 0.5\nmark c\n",
                                     -1,
                                     true,
                                     "",
                                     {{"a", 0}, {"b", 1}, {"c", 1.5}}},
                          ScriptCase{"QuitEndsIt", "mark a\nwait 0.25\nquit\nmark b\n", -1, true, "", {{"a", 0}}},
                          ScriptCase{"AFailedExpectationStopsAtItsLine",
                                     "wait 0.5\nmark before\nexpect-view Nowhere\nmark never\n",
                                     -1,
                                     false,
                                     "line 3 (expect-view Nowhere): no view 'Nowhere' is registered",
                                     {{"before", 0.5}}},
                          ScriptCase{"ATapOnNothingFails",
                                     "tap Nowhere/button\n",
                                     -1,
                                     false,
                                     "line 1 (tap Nowhere/button): no active object at 'Nowhere/button'",
                                     {}},
                          ScriptCase{
                              "TheTimeLimitCutsAWaitShort", "mark a\nwait 10\nmark late\n", 0.5, true, "", {{"a", 0}}}),
        ::testing::Values(Driver::Headless, Driver::WallClock)),
    [](const auto& info) {
      // Test names must be unique within a suite, and each script appears twice, so the driver is
      // added to the name.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Driver::Headless ? "_Headless" : "_WallClock");
    });

}  // namespace

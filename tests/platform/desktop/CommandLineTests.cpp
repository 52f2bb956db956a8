/*
 * Feeds argument lists to ParseCommandLine and checks the two ways it can answer: options filled
 * in, or no options and an error text. Two tests cover accepted lines, with and without
 * --headless. A parameterized test takes the refused lines from a table of BadArguments and
 * compares the whole message, so a change of wording in the parser has to be made in the table as
 * well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/program/CommandLine.h"

namespace {

using desktop::ParseCommandLine;

TEST(CommandLineTest, ReadsEveryOption) {
  auto result = ParseCommandLine({"--headless", "--script", "s.txt", "--trace", "t.jsonl", "--run-for", "2.5",
                                  "--data-dir", "/tmp/d", "--remote-config", "r.json", "--ad-auto-close", "3"});
  // The assertion ends the test on a refused line; without it the dereference below would read
  // options that are not there.
  ASSERT_TRUE(result.options) << result.error;
  const auto& options = *result.options;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scriptPath, "s.txt");
  EXPECT_EQ(options.tracePath, "t.jsonl");
  // The two durations are optional values, unlike the plain paths, so they are dereferenced before
  // comparing.
  EXPECT_DOUBLE_EQ(*options.runForSeconds, 2.5);
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.remoteConfigPath, "r.json");
  EXPECT_DOUBLE_EQ(*options.adAutoCloseSeconds, 3.0);
}

TEST(CommandLineTest, TheWindowTakesAScriptAndATraceToo) {
  auto result = ParseCommandLine({"--script", "s.txt", "--trace", "t.jsonl", "--window", "400x800"});
  ASSERT_TRUE(result.options) << result.error;
  EXPECT_FALSE(result.options->headless);
  EXPECT_EQ(result.options->scriptPath, "s.txt");
  EXPECT_EQ(result.options->tracePath, "t.jsonl");
}

struct BadArguments {
  std::vector<std::string> arguments;
  const char* error;
};

class CommandLineErrorTest : public ::testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineErrorTest, RefusesWithAReason) {
  // Both halves of the result are checked: a refused line must leave the options empty as well as
  // give its reason.
  auto result = ParseCommandLine(GetParam().arguments);
  EXPECT_FALSE(result.options);
  EXPECT_EQ(result.error, GetParam().error);
}

// The limit is 30 * 24 * 3600 = 2592000 seconds, so 2592001 is the first whole number past it.
// 1e400 does not fit a double, yet must get the same answer as 1e300, while -1e400 must be refused
// for its sign and not its size. "inf" counts as no number of seconds at all.
INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, CommandLineErrorTest,
    ::testing::Values(BadArguments{{"--fly"}, "unknown argument '--fly'"},
                      BadArguments{{"--headless", "--run-for"}, "--run-for needs a number of seconds"},
                      BadArguments{{"--headless", "--run-for", "soon"},
                                   "--run-for takes a non-negative number of seconds, not 'soon'"},
                      BadArguments{{"--headless", "--run-for", "-1"},
                                   "--run-for takes a non-negative number of seconds, not '-1'"},
                      BadArguments{{"--headless", "--ad-auto-close", "inf"},
                                   "--ad-auto-close takes a non-negative number of seconds, not 'inf'"},
                      BadArguments{{"--headless", "--run-for", "1e300"},
                                   "--run-for takes at most 2592000 seconds (30 days), not '1e300'"},
                      BadArguments{{"--headless", "--run-for", "1e400"},
                                   "--run-for takes at most 2592000 seconds (30 days), not '1e400'"},
                      BadArguments{{"--headless", "--run-for", "-1e400"},
                                   "--run-for takes a non-negative number of seconds, not '-1e400'"},
                      BadArguments{{"--headless", "--ad-auto-close", "2592001"},
                                   "--ad-auto-close takes at most 2592000 seconds (30 days), not '2592001'"},
                      BadArguments{{"--data-dir"}, "--data-dir needs a directory"}));

}  // namespace

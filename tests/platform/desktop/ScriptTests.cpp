/*
 * Covers the two steps that turn a script file into commands. ReadFile loads the text and refuses
 * what cannot be a script, such as a directory, a NUL byte or too much data; ParseScript then
 * turns text into commands or reports the first bad line. The ScriptTest and ScriptErrorTest cases
 * pass text straight to the parser, while ScriptFileTest works with real paths. Error texts are
 * mostly compared whole, line number included.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/program/Script.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using desktop::ParseScript;
using desktop::ScriptCommandKind;

TEST(ScriptTest, ParsesEveryCommandWithItsArguments) {
  auto result = ParseScript(
      "# launch to welcome\n"
      "wait 1.5\n"
      "tap LanguagePopup/nextButton\n"
      "press GunGameView/triggerButton\n"
      "release GunGameView/triggerButton\n"
      "swipe 540 800 540 1600\n"
      "\n"
      "shake\nback\nremote inter_home true\nnetwork off\npause\nresume\nclose-ad\n"
      "expect-view WelcomeView\nexpect-popup LanguagePopup\nscreenshot out/welcome.png\nquit\n");
  ASSERT_EQ(result.error, "");
  // Comments and blank lines produce no command, which leaves 16 from the text above.
  ASSERT_EQ(result.commands.size(), 16u);
  EXPECT_EQ(result.commands[0].kind, ScriptCommandKind::Wait);
  EXPECT_DOUBLE_EQ(result.commands[0].seconds, 1.5);
  EXPECT_EQ(result.commands[0].line, 2);
  EXPECT_EQ(result.commands[1].argument, "LanguagePopup/nextButton");
  EXPECT_FLOAT_EQ(result.commands[4].y2, 1600);
  EXPECT_EQ(result.commands[7].argument, "inter_home");
  EXPECT_EQ(result.commands[7].value, "true");
  EXPECT_FALSE(result.commands[8].on);
  EXPECT_EQ(result.commands[14].argument, "out/welcome.png");
  EXPECT_EQ(result.commands[15].kind, ScriptCommandKind::Quit);
}

struct BadLine {
  const char* script;
  const char* error;
};

class ScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, StopsAtTheFirstBadLineNamingItAndTheReason) {
  auto result = ParseScript(GetParam().script);
  EXPECT_EQ(result.error, GetParam().error);
  EXPECT_TRUE(result.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BadScripts, ScriptErrorTest,
    ::testing::Values(BadLine{"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
                      BadLine{"wait soon\n", "line 1: 'wait' needs a non-negative number of seconds, not 'soon'"},
                      BadLine{"wait -1\n", "line 1: 'wait' needs a non-negative number of seconds, not '-1'"},
                      BadLine{"wait 1x\n", "line 1: 'wait' needs a non-negative number of seconds, not '1x'"},
                      BadLine{"\n\nswipe 1 2 three 4\n", "line 3: 'swipe' needs four numbers, not 'three'"},
                      BadLine{"tap\n", "line 1: 'tap' takes 1 argument, not 0"},
                      BadLine{"shake now\n", "line 1: 'shake' takes 0 arguments, not 1"},
                      BadLine{"network maybe\n", "line 1: 'network' takes on or off, not 'maybe'"},
                      BadLine{"tap A//B\n", "line 1: 'A//B' is not a path (empty segment)"},
                      BadLine{"wait 1e300\n", "line 1: 'wait' takes at most 2592000 seconds (30 days), not '1e300'"},
                      BadLine{"wait 1e999\n", "line 1: 'wait' takes at most 2592000 seconds (30 days), not '1e999'"},
                      BadLine{"\xEF\xBB\xBFwait 1\n\xEF\xBB\xBFquit\n", "line 2: unknown command '\xEF\xBB\xBFquit'"},
                      BadLine{"mark\n", "line 1: 'mark' needs a text"},
                      BadLine{"expect-text GunGameView/_ammoText\n", "line 1: 'expect-text' needs a path and a text"},
                      BadLine{"expect-text A//B 5/5\n", "line 1: 'A//B' is not a path (empty segment)"},
                      BadLine{"expect-active\n", "line 1: 'expect-active' takes 1 argument, not 0"},
                      BadLine{"expect-inactive A B\n", "line 1: 'expect-inactive' takes 1 argument, not 2"},
                      BadLine{"expect-active /A\n", "line 1: '/A' is not a path (empty segment)"}));

TEST(ScriptTest, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
  // Also covers Windows line ends and the longest wait allowed, 2592000 seconds, which is itself
  // accepted.
  auto result = ParseScript("\xEF\xBB\xBFwait 2592000\r\nquit\r\n");
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.commands.size(), 2u);
  EXPECT_EQ(result.commands[0].kind, ScriptCommandKind::Wait);
  EXPECT_DOUBLE_EQ(result.commands[0].seconds, 2592000);
  // The stored text has lost both the byte order mark and the carriage return, so messages that
  // quote it stay readable.
  EXPECT_EQ(result.commands[0].text, "wait 2592000");
}

class ScriptFileTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one gets a TempDirectory of its own.
  engine::TempDirectory temp;
};

TEST_F(ScriptFileTest, ADirectoryIsRefusedByName) {
  std::string error;
  EXPECT_FALSE(desktop::ReadFile(temp.Path().string(), error));
  EXPECT_EQ(error, std::string("'") + temp.Path().string() + "' is a directory; give the script file itself");
}

TEST_F(ScriptFileTest, ANulByteIsRefusedWithItsLine) {
  const std::string path = (temp.Path() / "bad.script").string();
  // The length is given because a string built from the bare literal would end at the NUL. It
  // counts 7 bytes for "wait 1" with its newline and 7 for the second line, NUL included.
  engine::TempDirectory::WriteFile(path, std::string("wait 1\nta\0p x\n", 14));
  std::string error;
  EXPECT_FALSE(desktop::ReadFile(path, error));
  EXPECT_EQ(error, "'" + path + "' line 2 holds a NUL byte; a script is plain text, one command a line");
}

TEST_F(ScriptFileTest, ALineOrAFilePastItsLimitIsRefusedWithoutReadingOn) {
  const std::string path = (temp.Path() / "long.script").string();
  engine::TempDirectory::WriteFile(path, "wait 1\nmark " + std::string(desktop::MAX_SCRIPT_LINE_BYTES, 'x') + "\n");
  std::string error;
  EXPECT_FALSE(desktop::ReadFile(path, error));
  EXPECT_EQ(error, "'" + path + "' line 2 is longer than 4096 bytes; a script is plain text, one command a line");

  // Built from short lines so that the limit on the file is met and not the one on a line. With 7
  // bytes a line, the loop stops at the first whole line past the limit.
  std::string manyLines;
  while (manyLines.size() <= desktop::MAX_SCRIPT_BYTES) manyLines += "wait 1\n";
  engine::TempDirectory::WriteFile(path, manyLines);
  EXPECT_FALSE(desktop::ReadFile(path, error));
  EXPECT_EQ(error, "'" + path + "' is longer than 16 MiB; a script is plain text, one command a line");

  // One byte under the limit must load, which shows that the refusal above came from the size and
  // not from the content.
  manyLines.resize(desktop::MAX_SCRIPT_BYTES - 1);
  engine::TempDirectory::WriteFile(path, manyLines);
  EXPECT_TRUE(desktop::ReadFile(path, error)) << "up to the limit is fine: " << error;
}

// The device never reports an end, so a reader that loaded everything before checking would not
// return. The NUL must be noticed while reading.
TEST_F(ScriptFileTest, AnEndlessDeviceIsRefusedAtItsFirstByte) {
  std::string error;
  EXPECT_FALSE(desktop::ReadFile("/dev/zero", error));
  EXPECT_EQ(error, "'/dev/zero' line 1 holds a NUL byte; a script is plain text, one command a line");
}

TEST_F(ScriptFileTest, AMissingFileCannotBeOpened) {
  std::string error;
  EXPECT_FALSE(desktop::ReadFile((temp.Path() / "none.script").string(), error));
  // rfind with position 0 matches at the start alone, making this a prefix test; the rest of the
  // message is left open.
  EXPECT_EQ(error.rfind("cannot open '", 0), 0u) << error;
}

// For mark and expect-text the last argument is free text and not a list of words. Blanks before
// it and at the end of the line are dropped, while runs of blanks inside it stay, as in "burst  of
// four" with its two spaces. A tab separates path and text as well as a space does.
TEST(ScriptTest, TextCommandsKeepTheRestOfTheLineAsWritten) {
  auto result = ParseScript(
      "mark   burst  of four  \n"
      "expect-text GunGameView/_ammoText 30/30\n"
      "expect-text SettingPopup/title\tLanguage   and sound \r\n"
      "expect-text BombGameView/timeText \"\"\n"
      "expect-active GunGameView/reloadOverlay\n"
      "expect-inactive GunGameView/reloadOverlay\n");
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.commands.size(), 6u);
  EXPECT_EQ(result.commands[0].kind, ScriptCommandKind::Mark);
  EXPECT_EQ(result.commands[0].value, "burst  of four");
  EXPECT_EQ(result.commands[1].kind, ScriptCommandKind::ExpectText);
  EXPECT_EQ(result.commands[1].argument, "GunGameView/_ammoText");
  EXPECT_EQ(result.commands[1].value, "30/30");
  EXPECT_EQ(result.commands[2].value, "Language   and sound");
  EXPECT_EQ(result.commands[3].value, "") << "two quotes stand for the empty text";
  EXPECT_EQ(result.commands[4].kind, ScriptCommandKind::ExpectActive);
  EXPECT_EQ(result.commands[5].kind, ScriptCommandKind::ExpectInactive);
  EXPECT_EQ(result.commands[5].argument, "GunGameView/reloadOverlay");
}

// An empty segment at either end makes SplitPath return nothing, instead of a list with an empty
// name in it.
TEST(ScriptTest, PathSegments) {
  auto segments = desktop::SplitPath("SelectModeView/Gun");
  ASSERT_TRUE(segments);
  EXPECT_EQ(*segments, (std::vector<std::string>{"SelectModeView", "Gun"}));
  EXPECT_FALSE(desktop::SplitPath("/Gun"));
  EXPECT_FALSE(desktop::SplitPath("Gun/"));
}

}  // namespace

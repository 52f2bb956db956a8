#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/Script.h"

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
                      BadLine{"mark\n", "line 1: 'mark' needs a text"},
                      BadLine{"expect-text GunGameView/_ammoText\n", "line 1: 'expect-text' needs a path and a text"},
                      BadLine{"expect-text A//B 5/5\n", "line 1: 'A//B' is not a path (empty segment)"},
                      BadLine{"expect-active\n", "line 1: 'expect-active' takes 1 argument, not 0"},
                      BadLine{"expect-inactive A B\n", "line 1: 'expect-inactive' takes 1 argument, not 2"},
                      BadLine{"expect-active /A\n", "line 1: '/A' is not a path (empty segment)"}));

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

TEST(ScriptTest, PathSegments) {
  auto segments = desktop::SplitPath("SelectModeView/Gun");
  ASSERT_TRUE(segments);
  EXPECT_EQ(*segments, (std::vector<std::string>{"SelectModeView", "Gun"}));
  EXPECT_FALSE(desktop::SplitPath("/Gun"));
  EXPECT_FALSE(desktop::SplitPath("Gun/"));
}

}  // namespace

/*
 * Parses the expect-onscreen command from script text and checks its kind, its path and the name
 * it maps back to.
 */
#include <gtest/gtest.h>

#include "platform/desktop/program/Script.h"

namespace {

using desktop::ParseScript;
using desktop::ScriptCommandKind;

TEST(ExpectOnscreenScriptTest, TakesOnePathAndRefusesABadOne) {
  auto parsed = ParseScript("expect-onscreen SelectModeView/Gun\n");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_EQ(parsed.commands.size(), 1u);
  EXPECT_EQ(parsed.commands[0].kind, ScriptCommandKind::ExpectOnscreen);
  EXPECT_EQ(parsed.commands[0].argument, "SelectModeView/Gun");
  EXPECT_STREQ(desktop::ScriptCommandName(ScriptCommandKind::ExpectOnscreen), "expect-onscreen");

  // Refused in turn: no path at all, a path with an empty segment, and two arguments where one is
  // taken.
  EXPECT_FALSE(ParseScript("expect-onscreen\n").error.empty());
  EXPECT_FALSE(ParseScript("expect-onscreen A//B\n").error.empty());
  EXPECT_FALSE(ParseScript("expect-onscreen A B\n").error.empty());
}

}  // namespace

/*
 * Checks the options that describe the simulated device: the local time and the size of the screen
 * or window. Accepted values are compared as parsed numbers, ticks and PixelSize, while refused
 * ones run through a table that pairs each argument list with its full message. The table also
 * holds the pairing rule: --screen belongs with --headless and --window without it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/LocalClock.h"
#include "platform/desktop/program/CommandLine.h"

namespace {

using desktop::ParseCommandLine;
using desktop::PixelSize;

TEST(DeviceArgumentsTest, ReadTheLocalTimeAndTheScreenOrWindowSize) {
  auto headless = ParseCommandLine({"--headless", "--local-time", "2026-03-02T10:00:00", "--screen", "1768x2208"});
  ASSERT_TRUE(headless.options) << headless.error;
  // The expected ticks come from the same calendar conversion the engine offers, so the test fixes
  // the meaning of the text and not a raw number.
  EXPECT_EQ(headless.options->localTimeTicks, engine::LocalClock::FromFields(2026, 3, 2, 10, 0, 0));
  EXPECT_EQ(headless.options->screenSize, (PixelSize{1768, 2208}));

  // One size touches both ends of the allowed range, 1 and 16384, which shows that the limits
  // themselves are accepted.
  auto window = ParseCommandLine({"--window", "16384x1"});
  ASSERT_TRUE(window.options) << window.error;
  EXPECT_EQ(window.options->windowSize, (PixelSize{16384, 1}));
  // A line without --local-time leaves the value unset, so a caller can tell "not given" from a
  // given time.
  EXPECT_FALSE(window.options->localTimeTicks);
}

struct BadDeviceArguments {
  std::vector<std::string> arguments;
  const char* error;
};

class DeviceArgumentsErrorTest : public ::testing::TestWithParam<BadDeviceArguments> {};

TEST_P(DeviceArgumentsErrorTest, AreRefusedWithAReason) {
  auto result = ParseCommandLine(GetParam().arguments);
  EXPECT_FALSE(result.options);
  EXPECT_EQ(result.error, GetParam().error);
}

// Two messages are kept apart. "0x1920" reads as width 0 and height 1920, so it has the right
// shape and fails on the range, as 16385 does. A minus sign, a capital X, a missing height or a
// number as long as 99999999999 fails on the shape instead. 2026 is not a leap year, so February
// 29 is no real date although its fields look well formed.
INSTANTIATE_TEST_SUITE_P(
    BadValues, DeviceArgumentsErrorTest,
    ::testing::Values(
        BadDeviceArguments{{"--headless", "--screen", "0x1920"},
                           "--screen takes sides from 1 to 16384 pixels, not '0x1920'"},
        BadDeviceArguments{{"--headless", "--screen", "1080x16385"},
                           "--screen takes sides from 1 to 16384 pixels, not '1080x16385'"},
        BadDeviceArguments{{"--window", "-1080x1920"},
                           "--window takes a size WIDTHxHEIGHT in pixels such as 1080x1920, not '-1080x1920'"},
        BadDeviceArguments{{"--window", "1080X1920"},
                           "--window takes a size WIDTHxHEIGHT in pixels such as 1080x1920, not '1080X1920'"},
        BadDeviceArguments{{"--window", "1080x"},
                           "--window takes a size WIDTHxHEIGHT in pixels such as 1080x1920, not '1080x'"},
        BadDeviceArguments{{"--window", "99999999999x1"},
                           "--window takes a size WIDTHxHEIGHT in pixels such as 1080x1920, not '99999999999x1'"},
        BadDeviceArguments{{"--window"}, "--window needs a size WxH"},
        BadDeviceArguments{{"--local-time", "2026-02-29T10:00:00"},
                           "--local-time takes a real local date and time YYYY-MM-DDTHH:MM:SS such as "
                           "2026-03-02T10:00:00, not '2026-02-29T10:00:00'"},
        BadDeviceArguments{{"--local-time"}, "--local-time needs a date and time YYYY-MM-DDTHH:MM:SS"},
        BadDeviceArguments{{"--headless", "--window", "1080x1920"},
                           "--window needs a window: give --screen with --headless"},
        BadDeviceArguments{{"--screen", "1080x1920"}, "--screen goes with --headless; give --window for the window"}));

}  // namespace

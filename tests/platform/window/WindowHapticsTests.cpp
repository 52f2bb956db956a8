/*
 * Checks the shake pattern against a clock the test moves by hand, so no real time passes. The
 * haptics object reads `clock` through a lambda that captures it by reference, and Reach advances
 * that same variable while sampling.
 */
#include "platform/desktop/window/WindowHaptics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using desktop::WindowHaptics;

// The largest offset seen over a stretch of the pattern, sampled every millisecond.
float Reach(WindowHaptics& haptics, double& clock, double seconds) {
  float reach = 0;
  for (double end = clock + seconds; clock < end; clock += 0.001) {
    auto offset = haptics.Offset();
    reach = std::max({reach, std::abs(offset.x), std::abs(offset.y)});
  }
  return reach;
}

TEST(WindowHapticsTest, ThePictureShakesForThePatternsDurationAsFarAsItsAmplitudeSays) {
  double clock = 10.0;
  WindowHaptics haptics([&] { return clock; }, false);
  EXPECT_FALSE(haptics.IsShaking());
  EXPECT_EQ(haptics.Offset(), engine::Vec2{});

  haptics.Play(1.0f, 1.0f, 0.8);
  EXPECT_TRUE(haptics.IsShaking());
  float strong = Reach(haptics, clock, 0.79);
  EXPECT_GT(strong, WindowHaptics::MAX_OFFSET * 0.9f);
  EXPECT_LE(strong, WindowHaptics::MAX_OFFSET);
  // Play began at 10.0 for 0.8 seconds and Reach stopped near 10.79, so this step lands near
  // 10.81, just past the end.
  clock += 0.02;
  EXPECT_FALSE(haptics.IsShaking());
  EXPECT_EQ(haptics.Offset(), engine::Vec2{}) << "the picture is back in place";

  haptics.Play(0.25f, 0.5f, 0.5);
  float weak = Reach(haptics, clock, 0.4);
  EXPECT_NEAR(weak, strong * 0.25f, 1.0f);
  // Only 0.4 of the 0.5 seconds have passed, so Stop has to end the shake, not the clock.
  haptics.Stop();
  EXPECT_FALSE(haptics.IsShaking());
  EXPECT_FALSE(haptics.HasController());
}

}  // namespace

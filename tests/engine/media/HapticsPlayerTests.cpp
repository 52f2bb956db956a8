/*
 * Checks how long a haptic pattern counts as playing, which values reach the backend and which
 * patterns are refused. The player is a single shared instance, so the fixture resets it around
 * each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/HapticsPlayer.h"
#include "support/EngineFixture.h"

namespace {

using engine::HapticPattern;
using engine::HapticsPlayer;

// Records calls as text cut to four characters, so 1.0 becomes "1.00" and small rounding errors
// drop out.
class FakeHaptics : public engine::IHapticsBackend {
 public:
  std::vector<std::string> calls;
  void Play(float amplitude, float frequency, double durationSeconds) override {
    calls.push_back("play " + std::to_string(amplitude).substr(0, 4) + " " + std::to_string(frequency).substr(0, 4) +
                    " " + std::to_string(durationSeconds).substr(0, 4));
  }
  void Stop() override { calls.push_back("stop"); }
};

class HapticsPlayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { HapticsPlayer::Instance().ResetForTests(); }
  void TearDown() override {
    // Clears listeners' test state before the base fixture does its own teardown.
    HapticsPlayer::Instance().ResetForTests();
    EngineTest::TearDown();
  }
};

TEST_F(HapticsPlayerTest, PatternPlaysForItsDurationOnGameTime) {
  auto& haptics = HapticsPlayer::Instance();
  std::vector<HapticPattern> heard;
  haptics.AddListener([&](const HapticPattern& pattern) { heard.push_back(pattern); });
  RunFor(0.5);
  haptics.Play(1.0f, 1.0f, 0.8);
  EXPECT_TRUE(haptics.IsPlaying());
  // The pattern runs from 0.5 to 1.3 s. This checks at 1.25 s, the next at 1.35 s.
  RunFor(0.75);
  EXPECT_TRUE(haptics.IsPlaying());
  RunFor(0.1);
  EXPECT_FALSE(haptics.IsPlaying());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FLOAT_EQ(heard[0].amplitude, 1.0f);
  EXPECT_DOUBLE_EQ(heard[0].durationSeconds, 0.8);
  EXPECT_NEAR(heard[0].startTime, 0.5, 1e-6);
}

TEST_F(HapticsPlayerTest, StopEndsThePatternAndTheBackendHearsClampedValues) {
  auto& haptics = HapticsPlayer::Instance();
  auto backend = std::make_shared<FakeHaptics>();
  haptics.SetBackend(backend);
  // Both values lie outside 0 to 1: amplitude 2 becomes 1 and frequency -1 becomes 0.
  haptics.Play(2.0f, -1.0f, 0.05);
  haptics.Stop();
  EXPECT_FALSE(haptics.IsPlaying());
  haptics.Stop();  // nothing plays: the backend hears no second stop
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"play 1.00 0.00 0.05", "stop"}));
  EXPECT_FLOAT_EQ(haptics.Last().amplitude, 1.0f);
}

TEST_F(HapticsPlayerTest, EmptyPatternPlaysNothingAndStopsTheRunningOne) {
  auto& haptics = HapticsPlayer::Instance();
  int heard = 0;
  haptics.AddListener([&](const HapticPattern&) { ++heard; });
  haptics.Play(0.5f, 0.5f, 1.0);
  // Zero amplitude ends the running pattern without telling listeners. Negative and NaN durations
  // below are empty too, so the count stays at 1.
  haptics.Play(0.0f, 0.5f, 1.0);
  EXPECT_FALSE(haptics.IsPlaying());
  haptics.Play(0.5f, 0.5f, -3.0);
  haptics.Play(0.5f, 0.5f, std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(haptics.IsPlaying());
  EXPECT_EQ(heard, 1);
}

}  // namespace

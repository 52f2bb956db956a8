/*
 * Checks that BridgeHaptics turns each pattern's duration into a Vibrate call on a recording
 * bridge, and that playing still works once the bridge is gone.
 */
#include "app/sdk/BridgeHaptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/HapticsPlayer.h"
#include "support/EngineFixture.h"
#include "support/RecordingBridge.h"

namespace {

class BridgeHapticsTest : public testsupport::EngineTest {
 protected:
  // The player is a singleton, so a backend left in place would carry over into later tests.
  void SetUp() override { engine::HapticsPlayer::Instance().ResetForTests(); }
  void TearDown() override {
    engine::HapticsPlayer::Instance().ResetForTests();
    EngineTest::TearDown();
  }
};

TEST_F(BridgeHapticsTest, PatternsReachTheBridgesVibrationAsTheirDuration) {
  auto bridge = std::make_shared<testsupport::RecordingBridge>();
  auto& haptics = engine::HapticsPlayer::Instance();
  haptics.SetBackend(std::make_shared<quelmar::BridgeHaptics>(bridge));
  haptics.Play(1.0f, 1.0f, 0.8);
  haptics.Play(0.3f, 0.2f, 0.05);
  // Durations are multiplied by 1000, but 0.0001 gives 1, not 0.
  haptics.Play(1.0f, 1.0f, 0.0001);
  haptics.Stop();
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"Vibrate(800)", "Vibrate(50)", "Vibrate(1)"}));

  bridge.reset();
  haptics.Play(1.0f, 1.0f, 0.5);  // the bridge has gone: nothing to call, nothing breaks
  EXPECT_TRUE(haptics.IsPlaying());
}

}  // namespace

/*
 * Runs a Trace against the engine's sound and haptics players and the simulated native library,
 * then reads its output back as one JSON object per line. The fixture gives each test a file path
 * and the library whose calls are traced. Besides the content of the lines, the tests cover
 * flushing during a run and a device that refuses writes.
 */
#include "platform/desktop/program/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/assets/SoundClip.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

class TraceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The fixture's address makes the name differ between fixtures alive in the same process.
    path = std::filesystem::temp_directory_path() /
           ("quelmar-trace-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".jsonl");
    native = quelmar::SimulatedNativeLibrary::Create(Eng(), {});
  }
  void TearDown() override {
    // Removing a path that does not exist is no error, so this also suits the test that writes to
    // a device instead.
    std::filesystem::remove(path);
    EngineTest::TearDown();
  }
  // The lines of one type, in order.
  std::vector<json> Lines(const std::string& type) const {
    std::vector<json> found;
    // The file is opened anew on each call, so lines the trace still holds in its buffer are not
    // seen here.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
      auto value = json::parse(line);
      if (value["type"] == type) found.push_back(value);
    }
    return found;
  }
  std::filesystem::path path;
  std::shared_ptr<quelmar::SimulatedNativeLibrary> native;
};

TEST_F(TraceTest, AFullDiskIsAnErrorNamingTheTraceAndNothingMoreIsWritten) {
  desktop::Trace trace("/dev/full", Eng(), *native);
  ASSERT_EQ(trace.Error(), "") << "the device opens; writing to it fails";
  // Buffered output can accept many lines before a write reaches the device, so calls repeat until
  // the error shows, 1000 at most. If it has not shown by then, the Flush below must bring it out.
  for (int i = 0; i < 1000 && trace.Error().empty(); ++i) native->Vibrate(50);
  EXPECT_FALSE(trace.Flush());
  EXPECT_EQ(trace.Error(), "cannot write the trace '/dev/full': No space left on device");
  native->Vibrate(50);
  // A later call must leave the first message as it was.
  EXPECT_EQ(trace.Error(), "cannot write the trace '/dev/full': No space left on device");
}

TEST_F(TraceTest, AWrittenTraceFlushesCleanly) {
  desktop::Trace trace(path.string(), Eng(), *native);
  native->Vibrate(50);
  EXPECT_TRUE(trace.Flush());
  EXPECT_EQ(trace.Error(), "");
  EXPECT_EQ(Lines("call").size(), 1u) << "flushed lines are in the file while the run goes on";
}

TEST_F(TraceTest, SoundsHapticsAndTheBridgesVibrationGoIntoTheTrace) {
  {
    desktop::Trace trace(path.string(), Eng(), *native);
    ASSERT_EQ(trace.Error(), "");
    // Moves the clock off zero, so the time checked below proves that the engine's time is
    // recorded.
    RunFor(0.5);
    auto clip = std::make_shared<engine::SoundClip>("Assets/SFX/GunSounds/Gun_1.wav", "Gun_1", "Gun_1.wav", 0.4);
    engine::SoundManager::Instance().PlayOneShot(clip);
    engine::SoundManager::Instance().PlayLoop(clip, 0.5f, engine::SoundGroup::Music);
    engine::HapticsPlayer::Instance().Play(1.0f, 0.5f, 0.8);
    native->Vibrate(50);
  }
  // Once the trace is gone, nothing more is written.
  engine::HapticsPlayer::Instance().Play(1.0f, 1.0f, 1.0);

  auto sounds = Lines("sound");
  // The assertion protects the indexing below; lines keep the order of the calls, one-shot first
  // and loop second.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["clip"], "Assets/SFX/GunSounds/Gun_1.wav");
  EXPECT_EQ(sounds[0]["loop"], false);
  EXPECT_EQ(sounds[0]["group"], "effects");
  EXPECT_NEAR(sounds[0]["time"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(sounds[1]["loop"], true);
  EXPECT_EQ(sounds[1]["group"], "music");

  auto haptics = Lines("haptic");
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_DOUBLE_EQ(haptics[0]["amplitude"].get<double>(), 1.0);
  EXPECT_DOUBLE_EQ(haptics[0]["frequency"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(haptics[0]["duration"].get<double>(), 0.8);

  auto calls = Lines("call");
  ASSERT_FALSE(calls.empty());
  // The last call is the one compared, so other native calls traced earlier in the run do not
  // matter.
  EXPECT_EQ(calls.back()["name"], "Vibrate");
  EXPECT_EQ(calls.back()["args"], (json{{"durationMs", 50}}));
}

}  // namespace

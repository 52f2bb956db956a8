#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SoundClip.h"
#include "engine/media/SoundManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::SoundClip;
using engine::SoundManager;

// Records what would have reached the speakers.
class FakeBackend : public engine::ISoundBackend {
 public:
  std::vector<std::string> started;
  std::vector<std::int64_t> stopped;
  std::int64_t Play(const std::string& file, bool loop, float) override {
    started.push_back(file + (loop ? " (loop)" : ""));
    return static_cast<std::int64_t>(started.size());
  }
  void Stop(std::int64_t handle) override { stopped.push_back(handle); }
  bool IsPlaying(std::int64_t) const override { return true; }
  void StopAll() override { stopped.push_back(-1); }
  void SetMasterVolume(float) override {}
};

class SoundManagerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { SoundManager::Instance().ResetForTests(); }
  void TearDown() override {
    SoundManager::Instance().ResetForTests();
    EngineTest::TearDown();
  }
  static std::shared_ptr<SoundClip> Clip(const std::string& name, double seconds) {
    return std::make_shared<SoundClip>("Sounds/" + name, name, name + ".wav", seconds);
  }
};

TEST_F(SoundManagerTest, OneShotEndsAfterItsLengthAndCallsBackOnce) {
  int ended = 0;
  auto handle = SoundManager::Instance().PlayOneShot(Clip("zap", 0.5), 1.0f, [&] { ++ended; });
  ASSERT_GT(handle, 0);
  EXPECT_TRUE(SoundManager::Instance().IsPlaying(handle));
  RunFor(0.45);
  EXPECT_EQ(ended, 0);
  RunFor(0.05);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(SoundManager::Instance().IsPlaying(handle));
  RunFor(1.0);
  EXPECT_EQ(ended, 1);
}

TEST_F(SoundManagerTest, LoopPlaysUntilStoppedAndStoppedSoundsDoNotCallBack) {
  auto& sounds = SoundManager::Instance();
  auto loop = sounds.PlayLoop(Clip("buzz", 0.2));
  int ended = 0;
  auto shot = sounds.PlayOneShot(Clip("bang", 0.3), 1.0f, [&] { ++ended; });
  sounds.Stop(shot);
  RunFor(2.0);
  EXPECT_TRUE(sounds.IsPlaying(loop));
  EXPECT_EQ(ended, 0);
  sounds.StopAllEffects();
  EXPECT_FALSE(sounds.IsPlaying(loop));
  EXPECT_EQ(sounds.History().size(), 2u);
}

TEST_F(SoundManagerTest, BackendHearsPlaysAndStops) {
  auto backend = std::make_shared<FakeBackend>();
  auto& sounds = SoundManager::Instance();
  sounds.SetBackend(backend);
  auto loop = sounds.PlayLoop(Clip("buzz", 1.0));
  sounds.Stop(loop);
  EXPECT_EQ(backend->started, (std::vector<std::string>{"buzz.wav (loop)"}));
  EXPECT_EQ(backend->stopped, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(sounds.PlayOneShot(nullptr), 0) << "a missing clip plays nothing";
}

}  // namespace

/*
 * Drives the sound manager with RunFor and checks what callers, listeners, the history and the
 * backend each learn of a sound. Two recording backends take the place of real audio: their
 * handles are positions in their own list of starts, counted from 1, while the manager hands out
 * handles of its own. A test installs a backend, if it needs one, before playing the sounds that
 * backend should hear, then advances time and reads the records back. The manager is one shared
 * instance, reached through Instance().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/SoundClip.h"
#include "engine/loop/Engine.h"
#include "engine/media/SoundManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::SoundClip;
using engine::SoundGroup;
using engine::SoundManager;

// Records what would have reached the speakers.
class FakeBackend : public engine::ISoundBackend {
 public:
  std::vector<std::string> started;
  std::vector<std::int64_t> stopped;
  std::vector<std::string> groupVolumes;
  // The handle is the new length of the started list, so the first sound is 1 and 0 stays free to
  // mean that nothing was played. The unnamed volume is dropped, so no record shows it.
  std::int64_t Play(const std::string& file, bool loop, float) override {
    started.push_back(file + (loop ? " (loop)" : ""));
    return static_cast<std::int64_t>(started.size());
  }
  // Play must run first: it pushes the entry that the group is then appended to. A looping
  // buzz.wav in the effects group ends up as "buzz.wav (loop) in effects".
  std::int64_t PlayInGroup(const std::string& file, bool loop, float volume, SoundGroup group) override {
    auto handle = Play(file, loop, volume);
    started.back() += std::string(" in ") + engine::SoundGroupName(group);
    return handle;
  }
  void SetGroupVolume(SoundGroup group, float volume) override {
    // std::to_string writes six decimals, so the cut to four characters turns 0.250000 into 0.25;
    // values from 0 to below 10 keep two decimals.
    groupVolumes.push_back(std::string(engine::SoundGroupName(group)) + "=" + std::to_string(volume).substr(0, 4));
  }
  void Stop(std::int64_t handle) override { stopped.push_back(handle); }
  // Answers true even for a stopped handle, so when a test sees a sound as over, that came from
  // the manager's own bookkeeping.
  bool IsPlaying(std::int64_t) const override { return true; }
  void StopAll() override { stopped.push_back(-1); }
  void SetMasterVolume(float) override {}
};

// A backend that places sounds ahead: records what it was asked to queue.
class SchedulingBackend : public FakeBackend {
 public:
  std::vector<std::string> queued;
  // Adds to both lists, so a queued sound takes the next number in the same count as a played one:
  // after one Play, this returns 2.
  std::int64_t PlayAfter(std::int64_t previous, const std::string& file, double offsetSeconds, float,
                         SoundGroup) override {
    queued.push_back(file + " " + std::to_string(offsetSeconds).substr(0, 4) + " after " + std::to_string(previous));
    started.push_back(file + " (queued)");
    return static_cast<std::int64_t>(started.size());
  }
};

class SoundManagerTest : public testsupport::EngineTest {
 protected:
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
  // 0.45 + 0.05 reaches the 0.5 second length, so the end has to be reported by the frame that
  // gets there, not one later.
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
  EXPECT_EQ(backend->started, (std::vector<std::string>{"buzz.wav (loop) in effects"}));
  // 1 is the handle the backend gave out for its first sound; the manager has to translate its own
  // handle back to it.
  EXPECT_EQ(backend->stopped, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(sounds.PlayOneShot(nullptr), 0) << "a missing clip plays nothing";
}

TEST_F(SoundManagerTest, StopAllEffectsLeavesUiAndMusicPlaying) {
  auto& sounds = SoundManager::Instance();
  auto backend = std::make_shared<FakeBackend>();
  sounds.SetBackend(backend);
  auto shot = sounds.PlayOneShot(Clip("bang", 2.0));
  auto hum = sounds.PlayLoop(Clip("hum", 1.0), 0.5f);
  auto music = sounds.PlayLoop(Clip("theme", 1.0), 1.0f, SoundGroup::Music);
  auto click = sounds.PlayOneShot(Clip("click", 2.0), 1.0f, nullptr, SoundGroup::UI);
  sounds.StopAllEffects();
  EXPECT_FALSE(sounds.IsPlaying(shot));
  EXPECT_FALSE(sounds.IsPlaying(hum));
  EXPECT_TRUE(sounds.IsPlaying(music));
  EXPECT_TRUE(sounds.IsPlaying(click));
  EXPECT_EQ(backend->stopped, (std::vector<std::int64_t>{1, 2})) << "only the effects reach the backend's stop";
  sounds.StopAll();
  EXPECT_FALSE(sounds.IsPlaying(music));
  EXPECT_EQ(sounds.PlayingCount(), 0u);
}

TEST_F(SoundManagerTest, GroupVolumesAreClampedAndReachTheBackend) {
  auto& sounds = SoundManager::Instance();
  sounds.SetGroupVolume(SoundGroup::Music, 0.25f);
  auto backend = std::make_shared<FakeBackend>();
  sounds.SetBackend(backend);  // a new backend hears the volumes set before it
  EXPECT_EQ(backend->groupVolumes, (std::vector<std::string>{"effects=1.00", "music=0.25", "ui=1.00"}));
  sounds.SetGroupVolume(SoundGroup::UI, 3.0f);
  sounds.SetGroupVolume(SoundGroup::Effects, -1.0f);
  EXPECT_EQ(sounds.GroupVolume(SoundGroup::UI), 1.0f);
  EXPECT_EQ(sounds.GroupVolume(SoundGroup::Effects), 0.0f);
  EXPECT_EQ(sounds.GroupVolume(SoundGroup::Music), 0.25f);
}

TEST_F(SoundManagerTest, ListenersHearEachStartWithItsGroupAndTheHistoryStaysBounded) {
  auto& sounds = SoundManager::Instance();
  std::vector<std::string> heard;
  int id = sounds.AddListener([&](const engine::PlayedSound& sound) {
    heard.push_back(sound.address + (sound.loop ? " loop " : " once ") + engine::SoundGroupName(sound.group));
  });
  sounds.PlayOneShot(Clip("bang", 0.1));
  sounds.PlayLoop(Clip("theme", 1.0), 1.0f, SoundGroup::Music);
  sounds.PlayOneShot(nullptr);
  sounds.RemoveListener(id);
  sounds.PlayOneShot(Clip("late", 0.1));
  EXPECT_EQ(heard, (std::vector<std::string>{"Sounds/bang once effects", "Sounds/theme loop music"}));

  // Ten more than the limit, on top of the three sounds before, so the oldest entries have to be
  // dropped. At 0.01 seconds each, the ticks are over well within the 0.1 seconds run below.
  for (std::size_t i = 0; i < SoundManager::HISTORY_LIMIT + 10; ++i) sounds.PlayOneShot(Clip("tick", 0.01));
  RunFor(0.1);
  EXPECT_EQ(sounds.History().size(), SoundManager::HISTORY_LIMIT);
  EXPECT_EQ(sounds.History().back().address, "Sounds/tick");
  std::int64_t previous = 0;
  for (const auto& sound : sounds.History()) {
    // 0 marks the first round, where the sound is compared with itself; after that each handle
    // must be one above the last, since these sounds were started back to back.
    EXPECT_EQ(sound.handle, previous == 0 ? sound.handle : previous + 1) << "oldest first, across the ring's wrap";
    previous = sound.handle;
  }
  EXPECT_EQ(previous, sounds.History().back().handle);
  EXPECT_EQ(sounds.PlayingCount(), 1u) << "ended one-shots are freed; the music loop plays on";
}

TEST_F(SoundManagerTest, AQueuedOneShotStartsAtItsExactTimeAndIsHeardOfInTheFrameItIsDue) {
  auto& sounds = SoundManager::Instance();
  RunFor(0.25);
  // Times from t0: a runs from 0 to 1.0, b from 0.7 to 1.7, c from 0.7 + 0.5 = 1.2 to 1.4. That
  // gives the order of calls expected at the end: b starts, a ends, c starts, b ends.
  const double t0 = engine::Engine::Current().GetTime().TimeSinceStart();
  std::vector<std::pair<std::string, double>> heard;
  sounds.AddListener([&](const engine::PlayedSound& sound) { heard.emplace_back(sound.address, sound.startTime); });
  std::vector<std::string> calls;
  auto a = sounds.PlayOneShot(Clip("buzz", 1.0), 1.0f, [&] { calls.push_back("a ended"); });
  auto b = sounds.PlayOneShotAfter(
      a, Clip("buzz2", 1.0), 0.7, 1.0f, [&] { calls.push_back("b started"); }, [&] { calls.push_back("b ended"); });
  // Counted from b's own start, before b has begun.
  auto c = sounds.PlayOneShotAfter(b, Clip("buzz3", 0.2), 0.5, 1.0f, [&] { calls.push_back("c started"); });
  ASSERT_GT(b, 0);
  ASSERT_GT(c, 0);
  EXPECT_TRUE(sounds.IsPlaying(b));
  EXPECT_EQ(heard.size(), 1u);
  RunFor(0.68);
  EXPECT_TRUE(calls.empty());
  RunFor(0.04);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].first, "Sounds/buzz2");
  EXPECT_NEAR(heard[1].second, t0 + 0.7, 1e-9) << "the time it was due, not the frame's";
  EXPECT_EQ(calls, (std::vector<std::string>{"b started"}));
  RunFor(1.2);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[2].second, t0 + 1.2, 1e-9);
  EXPECT_EQ(calls, (std::vector<std::string>{"b started", "a ended", "c started", "b ended"}));
}

TEST_F(SoundManagerTest, AStoppedQueuedOneShotNeverStartsAndAStartAlreadyPastIsNow) {
  auto& sounds = SoundManager::Instance();
  int calls = 0;
  auto a = sounds.PlayOneShot(Clip("buzz", 2.0));
  auto b = sounds.PlayOneShotAfter(
      a, Clip("buzz", 1.0), 0.5, 1.0f, [&] { ++calls; }, [&] { ++calls; });
  sounds.Stop(b);
  EXPECT_FALSE(sounds.IsPlaying(b));
  RunFor(2.0);
  EXPECT_EQ(calls, 0);
  // Only the first sound is listed: a queued one enters the history when it starts, not when it is
  // queued.
  EXPECT_EQ(sounds.History().size(), 1u);

  auto hum = sounds.PlayOneShot(Clip("hum", 5.0));
  RunFor(1.0);
  const double now = engine::Engine::Current().GetTime().TimeSinceStart();
  // hum started a second ago, so 0.25 after it is 0.75 seconds in the past; the start time is
  // moved up to the moment of this call.
  sounds.PlayOneShotAfter(hum, Clip("late", 1.0), 0.25);
  RunFrames(1);
  EXPECT_NEAR(sounds.History().back().startTime, now, 1e-9);
}

TEST_F(SoundManagerTest, AOneShotIsNotQueuedAfterNothingNorOnABackendThatCannotPlaceIt) {
  auto& sounds = SoundManager::Instance();
  auto a = sounds.PlayOneShot(Clip("buzz", 0.5));
  EXPECT_EQ(sounds.PlayOneShotAfter(a, nullptr, 0.2), 0);
  EXPECT_EQ(sounds.PlayOneShotAfter(a + 100, Clip("buzz", 0.5), 0.2), 0);
  RunFor(0.6);
  EXPECT_EQ(sounds.PlayOneShotAfter(a, Clip("buzz", 0.5), 0.2), 0) << "a has ended";

  // FakeBackend doesn't override PlayAfter, so it can't place a sound ahead and the manager has to
  // refuse with 0.
  auto plain = std::make_shared<FakeBackend>();
  sounds.SetBackend(plain);
  auto b = sounds.PlayOneShot(Clip("buzz", 0.5));
  EXPECT_EQ(sounds.PlayOneShotAfter(b, Clip("buzz", 0.5), 0.2), 0);
  RunFor(0.3);
  EXPECT_EQ(sounds.History().size(), 2u) << "nothing was queued to start";

  auto scheduling = std::make_shared<SchedulingBackend>();
  sounds.SetBackend(scheduling);
  // c gets handle 1 from this backend, whose list starts empty, though the manager started two
  // sounds before it.
  auto c = sounds.PlayOneShot(Clip("buzz", 0.5));
  EXPECT_GT(sounds.PlayOneShotAfter(c, Clip("next", 0.5), 0.35), 0);
  EXPECT_EQ(scheduling->queued, (std::vector<std::string>{"next.wav 0.35 after 1"}))
      << "the backend hears the previous sound by its own handle, at once";
}

}  // namespace

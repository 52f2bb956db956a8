/*
 * Drives the mixer without an audio device: the tests write short constant-level WAVE files, start
 * them, call Render themselves and look at the samples that come out. Sounds advance by the frames
 * rendered, so ends, loops and queued starts can be checked against frame counts. A play call
 * gives a positive handle, or 0 when nothing was started. Group volumes, the clamp, files that
 * arrive late, counted loads and a full set of voices are covered the same way.
 */
#include "platform/web/WebMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/EngineFixture.h"

namespace {

// A mono 16-bit WAVE file of `frames` frames at a constant level.
void WriteWave(const std::filesystem::path& path, int frames, double level) {
  std::vector<std::uint8_t> data;
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  data.insert(data.end(), {'R', 'I', 'F', 'F'});
  put(36 + frames * 2, 4);
  data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(44100, 4);
  put(88200, 4);
  put(2, 2);
  put(16, 2);
  data.insert(data.end(), {'d', 'a', 't', 'a'});
  put(frames * 2, 4);
  for (int i = 0; i < frames; ++i) put(static_cast<std::uint16_t>(static_cast<std::int16_t>(level * 32767)), 2);
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // the mixer opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

class WebMixerTest : public testsupport::EngineTest {
 protected:
  // Mixes `frames` frames and gives the left channel's largest level.
  float Mix(int frames) {
    // Render writes interleaved stereo: two floats a frame, which is why the loop below steps by 2
    // to stay on the left channel.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.Render(out.data(), frames);
    float level = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) level = std::max(level, std::fabs(out[i]));
    return level;
  }

  engine::TempDirectory folder;
  web::WebMixer mixer;
};

TEST_F(WebMixerTest, ASoundPlaysForItsLengthThenEnds) {
  const auto file = (folder.Path() / "shot.wav").string();
  WriteWave(file, 1000, 0.5);
  const auto handle = mixer.Play(file, false, 1.0f);
  ASSERT_GT(handle, 0);
  EXPECT_NEAR(Mix(600), 0.5f, 0.01f);
  EXPECT_TRUE(mixer.IsPlaying(handle));
  EXPECT_NEAR(Mix(600), 0.5f, 0.01f);  // the last 400 frames, then silence
  EXPECT_FALSE(mixer.IsPlaying(handle));
  EXPECT_EQ(Mix(100), 0.0f);
  // The block just mixed was silent, yet the peak still holds the sound's level: it covers more
  // than the latest Render.
  EXPECT_NEAR(mixer.Peak(), 0.5f, 0.01f);
}

TEST_F(WebMixerTest, ALoopPlaysUntilStoppedAndGroupsScaleTheirSounds) {
  const auto file = (folder.Path() / "buzz.wav").string();
  WriteWave(file, 100, 0.8);
  const auto handle = mixer.PlayInGroup(file, true, 0.5f, engine::SoundGroup::Music);
  // 0.8 in the file times the sound's own volume of 0.5. The 1000 frames are ten passes over the
  // 100-frame clip.
  EXPECT_NEAR(Mix(1000), 0.4f, 0.01f);
  EXPECT_TRUE(mixer.IsPlaying(handle));
  mixer.SetGroupVolume(engine::SoundGroup::Music, 0.5f);
  // The group's volume multiplies the sound's own and reaches a sound already playing: 0.8 * 0.5 *
  // 0.5 = 0.2.
  EXPECT_NEAR(Mix(100), 0.2f, 0.01f);
  mixer.SetGroupVolume(engine::SoundGroup::Effects, 0.0f);  // another group: no change
  EXPECT_NEAR(Mix(100), 0.2f, 0.01f);
  mixer.Stop(handle);
  EXPECT_FALSE(mixer.IsPlaying(handle));
  EXPECT_EQ(Mix(100), 0.0f);
}

TEST_F(WebMixerTest, SoundsAddUpAndTheMixIsClampedWhileThePeakSaysHowLoudItWas) {
  const auto file = (folder.Path() / "loud.wav").string();
  WriteWave(file, 500, 0.7);
  mixer.Play(file, false, 1.0f);
  mixer.Play(file, false, 1.0f);
  // The two sounds add up to 1.4, which the mixer limits to 1.0.
  EXPECT_NEAR(Mix(100), 1.0f, 1e-6f);
  // The expected peak is that of the clamped output, 1.0, not the sum of 1.4.
  EXPECT_FLOAT_EQ(mixer.Peak(), 1.0f);
}

TEST_F(WebMixerTest, AClipPreloadedBeforeItsFileArrivedIsDecodedOnceItHas) {
  const auto file = (folder.Path() / "later.wav").string();
  std::ofstream(file).close();  // there, empty: its asset group is on its way
  mixer.Preload(file);
  // An empty file counts as not yet arrived rather than as bad: there is no handle now, but the
  // path can still be decoded later.
  EXPECT_EQ(mixer.Play(file, false, 1.0f), 0);
  WriteWave(file, 100, 0.3);
  mixer.DecodeArrived();
  const auto handle = mixer.Play(file, false, 1.0f);
  EXPECT_GT(handle, 0);
  EXPECT_NEAR(Mix(50), 0.3f, 0.01f);
  // A file that is there and no sound is refused once, with its reason, and not read again.
  const auto bad = (folder.Path() / "bad.wav").string();
  std::ofstream(bad) << "not a sound at all";
  EXPECT_EQ(mixer.Play(bad, false, 1.0f), 0);
  EXPECT_EQ(mixer.Play(bad, false, 1.0f), 0);
  const auto lines = log.Lines();
  // find() == 0 asks for lines that begin with the message, so the two refused plays must have
  // left exactly one between them.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find("Cannot load the sound " + bad) == 0; }),
            1);
}

TEST_F(WebMixerTest, ReleasingTheLastLoadStopsItsSoundsAndFreesTheClip) {
  const auto file = (folder.Path() / "taser.wav").string();
  WriteWave(file, 10000, 0.5);
  mixer.Preload(file);
  mixer.Preload(file);
  // Playing does not count as a load: two Preloads are held, so the second Release is the last one
  // although the loop is still running.
  const auto handle = mixer.Play(file, true, 1.0f);
  mixer.Release(file);
  EXPECT_TRUE(mixer.IsPlaying(handle));
  mixer.Release(file);
  EXPECT_FALSE(mixer.IsPlaying(handle));
  EXPECT_EQ(mixer.DecodedCount(), 0u);
}

TEST_F(WebMixerTest, WhenEveryVoiceIsBusyTheOldestEffectGivesWay) {
  const auto file = (folder.Path() / "long.wav").string();
  WriteWave(file, 100000, 0.01);
  std::vector<std::int64_t> handles;
  // Nothing is rendered in between, so no voice ends by itself and all are taken after the loop.
  // One more Play then has to push out the first.
  for (int i = 0; i < web::WebMixer::MAX_VOICES; ++i) handles.push_back(mixer.Play(file, false, 1.0f));
  const auto newest = mixer.Play(file, false, 1.0f);
  EXPECT_GT(newest, 0);
  EXPECT_FALSE(mixer.IsPlaying(handles.front()));
  EXPECT_TRUE(mixer.IsPlaying(handles.back()));
  EXPECT_EQ(mixer.VoiceCount(), static_cast<std::size_t>(web::WebMixer::MAX_VOICES));
}

// Mixes `frames` frames in blocks of `block` into `out` (left channel only), as the page would.
void MixInBlocks(web::WebMixer& mixer, int frames, int block, std::vector<float>& out) {
  std::vector<float> buffer(static_cast<std::size_t>(block) * 2);
  // The last block may be short: 4000 frames in blocks of 137 are 29 full blocks and one of 27, so
  // exactly `frames` values are added.
  for (int done = 0; done < frames; done += block) {
    const int count = std::min(block, frames - done);
    mixer.Render(buffer.data(), count);
    for (int i = 0; i < count; ++i) out.push_back(buffer[static_cast<std::size_t>(i) * 2]);
  }
}

// The first frame of `out` at or after `from` whose level is not `level`.
std::size_t FirstChange(const std::vector<float>& out, std::size_t from, float level) {
  while (from < out.size() && std::fabs(out[from] - level) < 0.01f) ++from;
  return from;
}

TEST_F(WebMixerTest, AQueuedSoundStartsOnTheExactFrameAfterTheOneItFollowsWhateverTheBlocks) {
  const auto first = (folder.Path() / "first.wav").string();
  const auto second = (folder.Path() / "second.wav").string();
  const auto third = (folder.Path() / "third.wav").string();
  WriteWave(first, 3000, 0.4);
  WriteWave(second, 2000, 0.2);
  WriteWave(third, 500, 0.1);
  std::vector<float> out;
  MixInBlocks(mixer, 100, 100, out);
  const auto a = mixer.Play(first, false, 1.0f);  // its first sample: frame 100
  // The first sound is now 250 frames in. A queued start counts from the start of the sound it
  // follows, not from the moment of the call, so the next one is due at 1100, not at 1350.
  MixInBlocks(mixer, 250, 250, out);
  // 1000 frames after the first's start, then 500 after that one's: frames 1100 and 1600.
  const auto b = mixer.PlayAfter(a, second, 1000.0 / 44100, 1.0f, engine::SoundGroup::Effects);
  const auto c = mixer.PlayAfter(b, third, 500.0 / 44100, 1.0f, engine::SoundGroup::Effects);
  // Due at frame 2100, just where the third sound ends, and at the same level of 0.1. If it
  // started after all, the mix would stay at 0.7 and the change expected at 2100 would not be seen
  // there.
  const auto cancelled = mixer.PlayAfter(a, third, 2000.0 / 44100, 1.0f, engine::SoundGroup::Effects);
  ASSERT_GT(b, 0);
  ASSERT_GT(c, 0);
  EXPECT_TRUE(mixer.IsPlaying(b)) << "a queued sound counts as playing";
  mixer.Stop(cancelled);
  // Blocks of 137 frames put none of the expected changes on a block's edge, so a mixer that
  // started sounds only at the top of a block would fail.
  MixInBlocks(mixer, 4000, 137, out);

  EXPECT_EQ(FirstChange(out, 0, 0.0f), 100u);
  EXPECT_EQ(FirstChange(out, 100, 0.4f), 1100u);
  EXPECT_NEAR(out[1100], 0.6f, 0.01f);
  EXPECT_EQ(FirstChange(out, 1100, 0.6f), 1600u);
  EXPECT_NEAR(out[1600], 0.7f, 0.01f);
  EXPECT_EQ(FirstChange(out, 1600, 0.7f), 2100u) << "the third ends after its 500 frames";
  EXPECT_EQ(FirstChange(out, 2100, 0.6f), 3100u) << "the stopped one, due at 2100, never started";
  // 100 + 3000 and 1100 + 2000 both give 3100, and silence then lasts to the end of the 4350 mixed
  // frames.
  EXPECT_EQ(FirstChange(out, 3100, 0.0f), out.size()) << "the first and the second end together";
}

TEST_F(WebMixerTest, ASoundQueuedAfterAStartAlreadyPastPlaysAtOnceAndNothingFollowsAStoppedSound) {
  const auto file = (folder.Path() / "buzz.wav").string();
  WriteWave(file, 5000, 0.3);
  const auto a = mixer.Play(file, false, 1.0f);
  std::vector<float> out;
  MixInBlocks(mixer, 300, 300, out);
  // The sound it follows started at frame 0, so this one was due at frame 100, and 300 are already
  // mixed.
  const auto late = mixer.PlayAfter(a, file, 100.0 / 44100, 1.0f, engine::SoundGroup::Effects);
  ASSERT_GT(late, 0);
  MixInBlocks(mixer, 10, 10, out);
  EXPECT_NEAR(out[300], 0.6f, 0.01f) << "on the first frame of the next block";
  mixer.Stop(a);
  // With no start to count from, a stopped handle and the handle 0 are refused alike, and nothing
  // is queued.
  EXPECT_EQ(mixer.PlayAfter(a, file, 0.5, 1.0f, engine::SoundGroup::Effects), 0);
  EXPECT_EQ(mixer.PlayAfter(0, file, 0.5, 1.0f, engine::SoundGroup::Effects), 0);
}

}  // namespace

#include "platform/desktop/window/MixerSoundBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/assets/SoundClip.h"
#include "engine/media/SoundManager.h"
#include "support/EngineFixture.h"
#include "tools/assetgen/sound/WavFile.h"

namespace {

using desktop::MixerSoundBackend;
using engine::SoundGroup;

// A mono 16-bit WAV of a quiet tone, long enough to play through every check.
void WriteTone(const std::filesystem::path& path, double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(content::generator::SAMPLE_RATE * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.061f * static_cast<float>(std::sin(static_cast<double>(i) * 0.06));
  content::generator::SaveWav(samples, path);
}

// The mixer on SDL's silent "dummy" device: everything but the speakers.
class MixerSoundBackendTest : public testsupport::EngineTest {
 protected:
  // The engine already exists here, because the base fixture builds it in its constructor.
  void SetUp() override {
    // Must come before Open, since SDL reads the variable when audio starts; the 1 replaces a
    // value already set in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // ctest runs each test in a process of its own, in parallel: one folder per process.
    folder = std::filesystem::temp_directory_path() / ("quelmar-mixer-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    tone = (folder / "tone.wav").string();
    WriteTone(tone, 30.0);
    mixer = std::make_shared<MixerSoundBackend>();
    std::string error;
    // A failed assertion here skips the test body, but TearDown still runs and removes the folder.
    ASSERT_TRUE(mixer->Open(error)) << error;
  }
  void TearDown() override {
    // Let go here rather than with the other members, so the fixture's hold on the mixer ends
    // before the base destroys the engine.
    mixer.reset();
    std::filesystem::remove_all(folder);
    EngineTest::TearDown();
  }
  std::filesystem::path folder;
  std::string tone;
  std::shared_ptr<MixerSoundBackend> mixer;
};

TEST_F(MixerSoundBackendTest, PreloadsAreCountedAndTheLastReleaseFreesTheClip) {
  mixer->Preload(tone);
  mixer->Preload(tone);  // a second asset group loads the same file
  EXPECT_TRUE(mixer->IsDecoded(tone));
  // Looped, so that only a release can end it, never the end of the file.
  auto loop = mixer->PlayInGroup(tone, true, 1.0f, SoundGroup::Effects);
  mixer->Release(tone);
  EXPECT_TRUE(mixer->IsPlaying(loop)) << "one load still holds the clip";
  mixer->Release(tone);
  EXPECT_FALSE(mixer->IsDecoded(tone));
  EXPECT_FALSE(mixer->IsPlaying(loop)) << "its sounds stop before the clip is freed";
  EXPECT_EQ(mixer->TrackedCount(), 0u);
  mixer->Release(tone);  // one release too many: nothing happens
}

TEST_F(MixerSoundBackendTest, GroupVolumesApplyToPlayingAndLaterSounds) {
  auto music = mixer->PlayInGroup(tone, true, 0.5f, SoundGroup::Music);
  auto effect = mixer->PlayInGroup(tone, true, 1.0f, SoundGroup::Effects);
  // 0.5 of MIX_MAX_VOLUME (128) is 64; the group still has its full volume.
  EXPECT_EQ(mixer->ChannelVolume(music), 64);
  mixer->SetGroupVolume(SoundGroup::Music, 0.5f);
  // Sound and group volumes multiply: 0.5 x 0.5 x 128 = 32.
  EXPECT_EQ(mixer->ChannelVolume(music), 32);
  EXPECT_EQ(mixer->ChannelVolume(effect), MIX_MAX_VOLUME) << "another group keeps its volume";
  auto later = mixer->PlayInGroup(tone, false, 1.0f, SoundGroup::Music);
  EXPECT_EQ(mixer->ChannelVolume(later), 64);
}

TEST_F(MixerSoundBackendTest, FinishedAndStoppedSoundsAreForgottenAndChannelsNeverRunOut) {
  mixer->Preload(tone);
  // The tone lasts 30 seconds, so the early shots are still sounding when the channels are used
  // up; later ones must still get a handle above 0.
  for (int i = 0; i < MixerSoundBackend::MIXER_CHANNELS * 3; ++i) {
    EXPECT_GT(mixer->PlayInGroup(tone, false, 1.0f, SoundGroup::Effects), 0) << "shot " << i;
  }
  EXPECT_LE(mixer->TrackedCount(), static_cast<std::size_t>(MixerSoundBackend::MIXER_CHANNELS));
  auto ui = mixer->PlayInGroup(tone, false, 1.0f, SoundGroup::UI);
  EXPECT_GT(ui, 0);
  mixer->StopAll();
  EXPECT_EQ(mixer->TrackedCount(), 0u);
  EXPECT_FALSE(mixer->IsPlaying(ui));
}

TEST_F(MixerSoundBackendTest, AClipThatCannotBeDecodedPlaysNothingAndSaysSo) {
  testsupport::LogCapture log;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // mixer opens the file.
  std::ofstream(folder / "broken.wav") << "not a sound";
  EXPECT_EQ(mixer->PlayInGroup((folder / "broken.wav").string(), false, 1.0f, SoundGroup::Effects), 0);
  EXPECT_EQ(mixer->PlayInGroup((folder / "missing.wav").string(), false, 1.0f, SoundGroup::Effects), 0);
  EXPECT_TRUE(log.ContainsSubstring("Cannot load the sound"));
}

// A WAV file's bytes with its "data" chunk claiming `claimed` bytes.
std::string WithDataLength(std::string wav, std::uint32_t claimed) {
  const std::size_t at = wav.find("data");
  for (int i = 0; i < 4; ++i) wav[at + 4 + i] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
  return wav;
}

TEST_F(MixerSoundBackendTest, AFileWhoseChunksClaimMoreThanItHoldsIsRefusedBeforeItCostsMemory) {
  std::ifstream in(tone, std::ios::binary);
  const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  Mix_Chunk* whole = MixerSoundBackend::Decode(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), error);
  ASSERT_NE(whole, nullptr) << error;
  Mix_FreeChunk(whole);

  // A few kilobytes that say 3.9 GB of samples follow: the mixer would allocate all of it.
  const std::string claim = WithDataLength(wav.substr(0, 4096), 0xE7E49075u);
  EXPECT_EQ(MixerSoundBackend::Decode(SDL_RWFromConstMem(claim.data(), static_cast<int>(claim.size())), error),
            nullptr);
  EXPECT_NE(error.find("\"data\" chunk claims 3890516085 bytes"), std::string::npos) << error;

  // The mixer converts to 44.1 kHz: a file of 1 Hz would turn each of its bytes into 44,100.
  std::string slow = wav;
  const std::size_t format = slow.find("fmt ");
  for (int i = 0; i < 4; ++i) slow[format + 12 + i] = i == 0 ? '\x01' : '\0';
  EXPECT_EQ(MixerSoundBackend::Decode(SDL_RWFromConstMem(slow.data(), static_cast<int>(slow.size())), error), nullptr);
  EXPECT_NE(error.find("1 Hz"), std::string::npos) << error;

  const std::string notWav = "OggS" + wav.substr(4);
  EXPECT_EQ(MixerSoundBackend::Decode(SDL_RWFromConstMem(notWav.data(), static_cast<int>(notWav.size())), error),
            nullptr);
  EXPECT_EQ(error, "not a WAV file");
}

TEST_F(MixerSoundBackendTest, AClipLoadedAsAnAssetIsDecodedWithItsLoadAndFreedWithItsRelease) {
  auto& sounds = engine::SoundManager::Instance();
  sounds.SetBackend(mixer);
  engine::SoundClip clip("Assets/SFX/tone.wav", "tone", tone, 30.0);
  auto release = sounds.Preload(clip);
  EXPECT_TRUE(mixer->IsDecoded(tone));
  // Fatal, because the next line calls it.
  ASSERT_TRUE(release);
  release();
  EXPECT_FALSE(mixer->IsDecoded(tone));
  sounds.SetBackend(nullptr);
  auto releaseAfterBackend = [&] {
    sounds.SetBackend(mixer);
    auto late = sounds.Preload(clip);
    sounds.SetBackend(nullptr);
    // TearDown resets the pointer again, which does nothing on an empty one.
    mixer.reset();  // the backend goes first
    late();         // and the release finds it gone
  };
  EXPECT_NO_FATAL_FAILURE(releaseAfterBackend());
}

// The mixer on SDL's disk device, which writes every frame it is handed to a file, a few times faster
// than real time: what the mixer did, to the sample.
class MixerOnDiskTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("quelmar-mixer-disk-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").string().c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);  // a 256-frame buffer each millisecond
    mixer = std::make_shared<MixerSoundBackend>();
    std::string error;
    ASSERT_TRUE(mixer->Open(error)) << error;
  }
  void TearDown() override {
    mixer.reset();
    std::filesystem::remove_all(folder);
    EngineTest::TearDown();
  }
  // A clip at a constant level: where it starts and ends in the output is plain to see.
  std::string Level(const std::string& name, double seconds, float level) {
    const auto path = (folder / name).string();
    content::generator::SaveWav(
        std::vector<float>(static_cast<std::size_t>(content::generator::SAMPLE_RATE * seconds), level), path);
    mixer->Preload(path);
    return path;
  }
  // Lets the device run until it has been handed `frames` more frames, then closes it and reads what it
  // wrote: the left channel, one value a frame.
  std::vector<int> Output(std::int64_t frames) {
    const std::int64_t until = mixer->MixedFrames() + frames;
    while (mixer->MixedFrames() < until) std::this_thread::yield();
    mixer.reset();
    std::ifstream in(folder / "out.raw", std::ios::binary);
    std::vector<int> left;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
    return left;
  }
  // The first frame at or after `from` whose level differs from `level` by more than a step of rounding.
  static std::size_t FirstChange(const std::vector<int>& out, std::size_t from, int level) {
    while (from < out.size() && std::abs(out[from] - level) <= 2) ++from;
    return from;
  }

  std::filesystem::path folder;
  std::shared_ptr<MixerSoundBackend> mixer;
};

TEST_F(MixerOnDiskTest, AQueuedSoundsFirstSampleLandsOnTheExactFrameAfterTheOneItFollows) {
  const auto first = Level("first.wav", 2.0, 0.25f);
  const auto second = Level("second.wav", 1.0, 0.125f);
  const auto third = Level("third.wav", 0.25, 0.0625f);
  const auto a = mixer->PlayInGroup(first, false, 1.0f, SoundGroup::Effects);
  // Frames 33075 and 33075 + 4410 after the first's start: neither on a buffer's edge.
  const auto b = mixer->PlayAfter(a, second, 0.75, 1.0f, SoundGroup::Effects);
  const auto c = mixer->PlayAfter(b, third, 0.1, 1.0f, SoundGroup::Effects);
  const auto cancelled = mixer->PlayAfter(a, third, 0.5, 1.0f, SoundGroup::Effects);
  ASSERT_GT(b, 0);
  ASSERT_GT(c, 0);
  ASSERT_GT(cancelled, 0);
  EXPECT_TRUE(mixer->IsPlaying(c)) << "a queued sound counts as playing";
  mixer->Stop(cancelled);
  EXPECT_FALSE(mixer->IsPlaying(cancelled));
  const std::vector<int> out = Output(2 * 44100 + 4096);

  const int levelA = out[FirstChange(out, 0, 0)];
  ASSERT_GT(levelA, 8000);
  const std::size_t start = FirstChange(out, 0, 0);
  EXPECT_EQ(FirstChange(out, start, levelA), start + 33075) << "the second starts on its frame, not a buffer's";
  const int levelAB = out[start + 33075];
  EXPECT_NEAR(levelAB, levelA + 4096, 4);
  EXPECT_EQ(FirstChange(out, start + 33075, levelAB), start + 33075 + 4410)
      << "a sound queued after a queued one counts from that one's start";
  EXPECT_NEAR(out[start + 33075 + 4410], levelAB + 2048, 4);
  EXPECT_EQ(FirstChange(out, start + 33075 + 4410, out[start + 33075 + 4410]), start + 33075 + 4410 + 11025)
      << "the third plays its quarter second; the stopped one, due at 22050, never started";
}

}  // namespace

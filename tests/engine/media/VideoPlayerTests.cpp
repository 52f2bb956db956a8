/*
 * Plays the generated clip through a video player component on engine time and checks which
 * picture is on the texture, which events fire and how often. The fixture attaches the player to a
 * scene object and counts its prepared, ended and failed events. A test sets the clip first, then
 * calls Prepare or Play, then runs frames, since preparation is reported only from a later frame.
 * Further tests decode on the frame's thread, feed damaged or absent clips, and use the decoder
 * without a player.
 */
#include "engine/media/VideoPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/VideoClip.h"
#include "engine/media/VideoAudioOutput.h"
#include "engine/media/VideoDecoder.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* CLIP_ADDRESS = "Assets/Art_Video/BombExplosion/Bomb_Explosion.mp4";

// The explosion clip the build generated: 75 frames at 30 fps, 640 x 640, with its sound track.
fs::path GeneratedClip() { return fs::path(QUELMAR_ASSET_DIR) / "video" / "Bomb_Explosion.mp4"; }

// The address, the 2.5 seconds and the 640 x 640 are given as they are for the real clip, whatever
// the file holds, so for a broken file the trouble shows up only when the player opens it.
std::shared_ptr<engine::VideoClip> ClipAt(const fs::path& file) {
  return std::make_shared<engine::VideoClip>(CLIP_ADDRESS, "Bomb_Explosion", file, 2.5, 640, 640);
}

// A folder of broken copies of the clip, removed when the test ends.
class BrokenFiles {
 public:
  BrokenFiles() : _root(fs::temp_directory_path() / ("quelmar-video-" + std::to_string(::getpid()))) {
    fs::create_directories(_root);
  }
  ~BrokenFiles() {
    std::error_code error;
    fs::remove_all(_root, error);
  }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = _root / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string ClipBytes() {
    std::ifstream in(GeneratedClip(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path _root;
};

class VideoPlayerTest : public testsupport::EngineTest {
 protected:
  VideoPlayerTest() {
    auto& object = engine::SceneObject::Create("video");
    // The component belongs to the scene object; the fixture only points at it, so the pointer
    // must not be used once the object has been destroyed.
    player = &object.AddComponent<engine::VideoPlayer>();
    prepared = player->prepareCompleted.Subscribe([this](engine::VideoPlayer&) { ++preparedCount; });
    ended = player->loopPointReached.Subscribe([this](engine::VideoPlayer&) { ++endedCount; });
    failed = player->errorReceived.Subscribe([this](engine::VideoPlayer&, const std::string& reason) {
      ++failedCount;
      lastError = reason;
    });
  }

  // The time of the frame on the texture, in frames of the clip.
  int ShownFrame() const { return static_cast<int>(std::lround(player->targetTexture->Frame().timeSeconds * 30.0)); }

  engine::VideoPlayer* player = nullptr;
  int preparedCount = 0;
  int endedCount = 0;
  int failedCount = 0;
  std::string lastError;
  engine::Subscription prepared;
  engine::Subscription ended;
  engine::Subscription failed;
};

TEST_F(VideoPlayerTest, PreparesOnTheNextFrameWithTheFirstPictureOnTheTexture) {
  player->clip = ClipAt(GeneratedClip());
  player->Prepare();
  EXPECT_EQ(preparedCount, 0);
  RunFrames(1);
  ASSERT_EQ(preparedCount, 1);
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_FALSE(player->IsPlaying());
  // Four bytes per pixel: the centre pixel checked below starts at (320 * 640 + 320) * 4 = 820480,
  // with its red value.
  const engine::VideoFrame& frame = player->targetTexture->Frame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 640);
  EXPECT_DOUBLE_EQ(frame.timeSeconds, 0.0);
  // The first frame is the blast's white flash.
  EXPECT_GT(frame.rgba[(320 * 640 + 320) * 4], 230);
  EXPECT_NEAR(player->LengthSeconds(), 2.5, 0.05);
}

TEST_F(VideoPlayerTest, FramesFollowTheClockAndConvertAtTheDisplaySize) {
  player->targetTexture = std::make_shared<engine::VideoTexture>();
  player->targetTexture->SetDisplaySize(200, 120);
  player->clip = ClipAt(GeneratedClip());
  player->Play();
  RunFrames(1);
  ASSERT_TRUE(player->IsPlaying());
  for (double seconds : {0.5, 1.0, 1.7}) {
    // RunFor takes a span, so the clip time already reached is taken off, and the error of one
    // step doesn't carry into the next. At 0.5 seconds frame 15 is due, and the 1e-6 below keeps a
    // product like 14.9999999 from being floored to 14.
    RunFor(seconds - player->Time());
    // The newest frame due at this time, never a later one and never an older one.
    EXPECT_EQ(ShownFrame(), static_cast<int>(std::floor(player->Time() * 30.0 + 1e-6))) << "at " << player->Time();
  }
  EXPECT_EQ(player->targetTexture->Width(), 200);
  EXPECT_EQ(player->targetTexture->Height(), 120);
  EXPECT_EQ(player->FramesSkipped(), 0u);
}

TEST_F(VideoPlayerTest, RaisesTheEndOnceAfterTheLastFrameHasHadItsTime) {
  player->clip = ClipAt(GeneratedClip());
  player->Play();
  RunFrames(1);
  // Frame 74 is due at 74 / 30 = 2.467 seconds and has its time until 2.5. 2.45 lies before both,
  // and the next 0.1 goes past both.
  RunFor(2.45);
  EXPECT_EQ(endedCount, 0);
  EXPECT_TRUE(player->IsPlaying());
  RunFor(0.1);
  EXPECT_EQ(endedCount, 1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(ShownFrame(), 74);
  RunFor(1.0);
  EXPECT_EQ(endedCount, 1);
}

TEST(VideoPlayerSlowFramesTest, SkipsFramesThatAreAlreadyLateWhenTheFramesAreLong) {
  // A slow machine: each frame takes half a second, so most of the clip's frames are never due alone.
  engine::Log::SetConsoleOutput(false);
  // This test builds an engine of its own because the step length is an engine option. Half a
  // second covers 15 clip frames, so a step shows about one picture and passes over 14; eight
  // steps make four seconds, enough for the 2.5 second clip.
  engine::EngineOptions options;
  options.frameSeconds = 0.5;
  engine::Engine slowEngine(options);
  slowEngine.Scenes().RegisterScene("Test", [] {});
  slowEngine.Scenes().LoadScene("Test");
  auto& object = engine::SceneObject::Create("video");
  auto& slow = object.AddComponent<engine::VideoPlayer>();
  int ended = 0;
  auto subscription = slow.loopPointReached.Subscribe([&](engine::VideoPlayer&) { ++ended; });
  slow.clip = ClipAt(GeneratedClip());
  slow.Play();
  slowEngine.RunFrames(8);
  EXPECT_EQ(ended, 1);
  EXPECT_LE(slow.FramesShown(), 7u);
  EXPECT_GE(slow.FramesSkipped(), 60u);
  slowEngine.Scenes().DestroyAll();
  engine::Log::SetConsoleOutput(true);
}

TEST_F(VideoPlayerTest, TheSameTimeShowsTheSamePictureEveryRun) {
  // Stop and a new clip object make the second run start from the beginning. The pixels are
  // returned by value, so the second run can't overwrite the first result.
  auto pictureAt = [&](double seconds) {
    player->Stop();
    player->clip = ClipAt(GeneratedClip());
    player->Play();
    RunFrames(1);
    RunFor(seconds);
    return player->targetTexture->Frame().rgba;
  };
  const auto first = pictureAt(0.9);
  const auto second = pictureAt(0.9);
  // Two empty pictures would also be equal, so the first has to hold something.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

TEST_F(VideoPlayerTest, PlayReportsTheSoundTrackItCarries) {
  std::vector<engine::VideoAudioRecord> records;
  engine::VideoAudioOutput::SetRecorder([&](const engine::VideoAudioRecord& record) { records.push_back(record); });
  player->clip = ClipAt(GeneratedClip());
  player->Play();
  RunFrames(2);
  // The recorder is static and holds a reference to the local records, so it has to be taken out
  // before this function ends.
  engine::VideoAudioOutput::SetRecorder(nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].clipAddress, CLIP_ADDRESS);
  EXPECT_EQ(records[0].audioTitle, "Assets/SFX/Bomb/Bomb_Explosion.wav");
  EXPECT_GT(records[0].lengthSeconds, 1.0);
}

TEST_F(VideoPlayerTest, StopClearsThePictureAndAStoppedPlayerStaysQuiet) {
  player->clip = ClipAt(GeneratedClip());
  player->Play();
  RunFor(0.5);
  player->Stop();
  EXPECT_TRUE(player->targetTexture->Empty());
  EXPECT_FALSE(player->IsPrepared());
  // Three seconds is longer than the whole clip, so a clock that still ran would raise the end.
  RunFor(3.0);
  EXPECT_EQ(endedCount, 0);
}

// How many of this process's open files are `file` (the decoder keeps its clip open while it runs).
int OpenHandlesOn(const fs::path& file) {
  // The links in /proc/self/fd name real, absolute paths, so the wanted path is resolved in the
  // same way before comparing.
  const fs::path wanted = fs::canonical(file);
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
    // A link that can't be read is passed over, not counted. If /proc can't be listed, the count
    // is 0, and the check made during playback fails instead of the test passing for nothing.
    std::error_code linkError;
    const fs::path target = fs::read_symlink(entry.path(), linkError);
    if (!linkError && target == wanted) ++count;
  }
  return count;
}

TEST_F(VideoPlayerTest, DestroyingThePlayingObjectEndsItsDecoder) {
  player->clip = ClipAt(GeneratedClip());
  player->Play();
  RunFor(0.3);
  ASSERT_TRUE(player->IsPlaying());
  ASSERT_GT(OpenHandlesOn(GeneratedClip()), 0) << "the decoder reads the clip while it plays";
  player->Object().Destroy();
  RunFrames(2);
  // The decode thread was joined and its decoder closed with it; the sanitizer build also checks that
  // nothing is left touching the player.
  EXPECT_EQ(OpenHandlesOn(GeneratedClip()), 0);
  EXPECT_EQ(endedCount, 0) << "a destroyed player reports no end";
  EXPECT_EQ(failedCount, 0) << lastError;
}

// Platforms without threads read each picture on the frame's thread as it falls due: the same frames at
// the same times, the same events, and a bad file still fails its prepare.
class VideoPlayerOnFrameThreadTest : public VideoPlayerTest {
 protected:
  // The switch is static, and the player already exists when it is set, so it has to take effect
  // at Play, not at creation.
  VideoPlayerOnFrameThreadTest() { engine::VideoPlayer::SetDecodeOnFrameThread(true); }
};

TEST_F(VideoPlayerOnFrameThreadTest, ShowsTheDueFramesAndRaisesTheSameEvents) {
  player->clip = ClipAt(GeneratedClip());
  player->Play();
  EXPECT_EQ(preparedCount, 0);
  RunFrames(1);
  ASSERT_EQ(preparedCount, 1);
  ASSERT_TRUE(player->IsPlaying());
  for (double seconds : {0.5, 1.0, 1.7}) {
    RunFor(seconds - player->Time());
    EXPECT_EQ(ShownFrame(), static_cast<int>(std::floor(player->Time() * 30.0 + 1e-6))) << "at " << player->Time();
  }
  RunFor(2.45 - player->Time());
  EXPECT_EQ(endedCount, 0);
  RunFor(0.1);
  EXPECT_EQ(endedCount, 1);
  EXPECT_EQ(ShownFrame(), 74);
}

TEST_F(VideoPlayerOnFrameThreadTest, AMissingFileFailsItsPrepare) {
  BrokenFiles files;
  // "x" is a plain file, so a path below it can't exist.
  player->clip = ClipAt(files.Write("x", "") / "missing.mp4");
  player->Play();
  RunFor(0.5);
  EXPECT_EQ(preparedCount, 0);
  EXPECT_EQ(failedCount, 1);
  EXPECT_FALSE(player->IsPlaying());
}

struct BadClip {
  // Also names the test, so it has to be unique and made of letters, digits or underscores.
  std::string name;
  std::function<std::string()> bytes;  // empty function: the file does not exist
  std::string reason;                  // a part of the reason given
};

class BadClipTest : public VideoPlayerTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipTest, GivesOneClearLineAndAFailedPrepareInsteadOfAPicture) {
  BrokenFiles files;
  const BadClip& bad = GetParam();
  const fs::path file = bad.bytes ? files.Write(bad.name + ".mp4", bad.bytes()) : files.Write("x", "") / "missing.mp4";
  player->clip = ClipAt(file);
  player->Play();
  RunFor(0.5);
  EXPECT_EQ(preparedCount, 0);
  EXPECT_EQ(failedCount, 1);
  EXPECT_NE(lastError.find(bad.reason), std::string::npos) << lastError;
  EXPECT_TRUE(log.ContainsSubstring("VideoPlayer: cannot play '" + std::string(CLIP_ADDRESS) + "'"));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(player->targetTexture->Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadClipTest,
    ::testing::Values(BadClip{"missing", nullptr, "no such file"},
                      BadClip{"empty", [] { return std::string(); }, "not a video file"},
                      BadClip{"truncated", [] { return BrokenFiles::ClipBytes().substr(0, 150000); }, ""},
                      BadClip{"text", [] { return std::string("this is not a video, only words\n", 32); }, ""},
                      BadClip{"scrambled",
                              [] {
                                // Byte i becomes i * 131 % 251, so byte 64 becomes 8384 % 251 =
                                // 101. The pattern is the same on each run, and the first 64 bytes
                                // stay, so the file still begins as the real clip does.
                                std::string bytes = BrokenFiles::ClipBytes();
                                // Keep the container's head, overwrite everything after it.
                                for (std::size_t i = 64; i < bytes.size(); ++i)
                                  bytes[i] = static_cast<char>(i * 131 % 251);
                                return bytes;
                              },
                              ""}),
    [](const auto& info) { return info.param.name; });

TEST(VideoDecoderTest, ReadsTheGeneratedClipsPictureAndSound) {
  std::string error;
  auto decoder = engine::VideoDecoder::Open(GeneratedClip(), error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_EQ(decoder->Info().width, 640);
  EXPECT_EQ(decoder->Info().height, 640);
  EXPECT_NEAR(decoder->Info().framesPerSecond, 30.0, 1e-6);
  EXPECT_TRUE(decoder->Info().hasAudio);
  int frames = 0;
  // Starts below zero because the first frame's time is 0, and each time must be strictly greater
  // than the one before.
  double last = -1.0;
  while (decoder->DecodeNext() == engine::DecodeStatus::Frame) {
    EXPECT_GT(decoder->CurrentTime(), last);
    last = decoder->CurrentTime();
    ++frames;
  }
  EXPECT_EQ(frames, 75);
  engine::VideoAudio audio;
  ASSERT_TRUE(engine::VideoDecoder::ReadAudio(GeneratedClip(), 48000, 2, audio, error)) << error;
  EXPECT_EQ(audio.sampleRate, 48000);
  EXPECT_EQ(audio.channels, 2);
  EXPECT_GT(audio.LengthSeconds(), 1.5);
  EXPECT_LT(audio.LengthSeconds(), 3.0);
  EXPECT_EQ(audio.title, "Assets/SFX/Bomb/Bomb_Explosion.wav");
}

}  // namespace

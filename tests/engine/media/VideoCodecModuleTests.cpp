/*
 * Checks how the video codec module is found and what callers see when it cannot be loaded. The
 * parameterized test points the module variable at a bad path, then goes through
 * VideoDecoder::Open, VideoDecoder::ReadAudio and a VideoPlayer, expecting the same message prefix
 * from each. Once the variable is restored, the same process must be able to open the clip. A
 * separate test covers the default path, used when the variable is not set.
 */
#include "engine/media/VideoCodecModule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/VideoClip.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

fs::path GeneratedClip() { return fs::path(QUELMAR_ASSET_DIR) / "video" / "Bomb_Explosion.mp4"; }

// Points the module variable at `path` while it lives, then puts back what was there.
class ModuleVariable {
 public:
  explicit ModuleVariable(const std::string& path) {
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once setenv changes the variable.
    if (const char* old = std::getenv(engine::VideoCodecModule::PATH_VARIABLE)) _old = old;
    setenv(engine::VideoCodecModule::PATH_VARIABLE, path.c_str(), 1);
  }
  ~ModuleVariable() {
    if (_old) {
      // The optional keeps "was not set" apart from "was set to an empty string", so the
      // destructor restores either state exactly.
      setenv(engine::VideoCodecModule::PATH_VARIABLE, _old->c_str(), 1);
    } else {
      unsetenv(engine::VideoCodecModule::PATH_VARIABLE);
    }
  }
  // A copy would restore the variable a second time, possibly while another guard is still in
  // force.
  ModuleVariable(const ModuleVariable&) = delete;
  ModuleVariable& operator=(const ModuleVariable&) = delete;

 private:
  std::optional<std::string> _old;
};

struct ModuleFault {
  // Also used as the test's name suffix, so it may hold only letters, digits and underscores.
  std::string name;
  // The module path to try, given a scratch folder.
  std::string (*path)(const fs::path& scratch);
  std::string reason;  // a part of the loader's reason
};

class VideoModuleFaultTest : public testsupport::EngineTest, public ::testing::WithParamInterface<ModuleFault> {
 protected:
  VideoModuleFaultTest()
      : _scratch(fs::temp_directory_path() / ("quelmar-video-module-" + std::to_string(::getpid()))) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    fs::create_directories(_scratch);
  }
  ~VideoModuleFaultTest() override {
    // The overload taking an error_code reports failure without throwing, which matters inside a
    // destructor.
    std::error_code error;
    fs::remove_all(_scratch, error);
  }
  fs::path _scratch;
};

TEST_P(VideoModuleFaultTest, OpenAndReadAudioFailWithTheModulesPathAndThePlayerFailsToPrepare) {
  const std::string path = GetParam().path(_scratch);
  const std::string expected = "cannot load the video module " + path + ": ";
  {
    // Lives only to the end of this block, so the Open call after the block runs with the earlier
    // setting restored.
    ModuleVariable variable(path);
    EXPECT_EQ(engine::VideoCodecModule::Path(), path);
    std::string error;
    EXPECT_EQ(engine::VideoDecoder::Open(GeneratedClip(), error), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;

    engine::VideoAudio audio;
    // The ten samples are there to be removed: a failed ReadAudio must leave the buffer empty
    // instead of keeping old sound.
    audio.samples.assign(10, 1);
    error.clear();
    EXPECT_FALSE(engine::VideoDecoder::ReadAudio(GeneratedClip(), 22050, 1, audio, error));
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    EXPECT_TRUE(audio.samples.empty());

    auto& object = engine::SceneObject::Create("video");
    auto& player = object.AddComponent<engine::VideoPlayer>();
    int prepared = 0;
    std::string failure;
    auto onPrepared = player.prepareCompleted.Subscribe([&](engine::VideoPlayer&) { ++prepared; });
    auto onFailed =
        player.errorReceived.Subscribe([&](engine::VideoPlayer&, const std::string& reason) { failure = reason; });
    player.clip = std::make_shared<engine::VideoClip>("Assets/Art_Video/BombExplosion/Bomb_Explosion.mp4",
                                                      "Bomb_Explosion", GeneratedClip(), 2.5, 640, 640);
    player.Play();
    RunFor(0.5);
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(failure.rfind(expected, 0), 0u) << failure;
    // The direct Open and ReadAudio calls report only through their error string, so the player's
    // one line is all the log may hold.
    EXPECT_EQ(log.Records().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("VideoPlayer: cannot play")) << ::testing::PrintToString(log.Lines());
    EXPECT_FALSE(player.IsPlaying());
  }
  // A failed load is not remembered: with the variable gone, the module of the build loads.
  std::string error;
  EXPECT_NE(engine::VideoDecoder::Open(GeneratedClip(), error), nullptr) << error;
}

// The first two cases build a path in the scratch folder. The third gives a bare library name with
// no folder, which the system's loader looks up in its own search path.
INSTANTIATE_TEST_SUITE_P(
    Modules, VideoModuleFaultTest,
    ::testing::Values(ModuleFault{"missing",
                                  [](const fs::path& scratch) { return (scratch / "no-such-module.so").string(); },
                                  "No such file"},
                      ModuleFault{"not_a_library",
                                  [](const fs::path& scratch) {
                                    const fs::path file = scratch / "libquelmar_video.so";
                                    // The temporary stream is destroyed at the end of this
                                    // statement, so the text is flushed and the file closed before
                                    // anything tries to load it.
                                    std::ofstream(file, std::ios::binary) << "these are words, not machine code\n";
                                    return file.string();
                                  },
                                  ""},
                      // A real library, but not ours: it has no entry point.
                      ModuleFault{"no_entry", [](const fs::path&) { return std::string("libm.so.6"); },
                                  "has no quelmar_video_codec"}),
    [](const auto& info) { return info.param.name; });

TEST(VideoCodecModuleTest, WithoutTheVariableTheBuiltModuleIsFound) {
  // With the variable set, Path returns that value, so the default lookup could not be observed.
  if (std::getenv(engine::VideoCodecModule::PATH_VARIABLE) != nullptr) GTEST_SKIP() << "the module path is set";
  const fs::path path = engine::VideoCodecModule::Path();
  EXPECT_EQ(path.filename(), engine::VideoCodecModule::FILE_NAME);
  EXPECT_TRUE(fs::exists(path)) << path;
}

}  // namespace

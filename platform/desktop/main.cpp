// quelmar: the app. For now it runs headless on the manual clock.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "content/scenes/LaunchScene.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AppStorage.h"
#include "platform/desktop/CommandLine.h"

// Exit codes: 0 after the help text or a finished run, 2 when the options are unusable or ask for
// a window, 1 when the data directory cannot be made.
int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = desktop::ParseCommandLine(arguments);
  if (parsed.helpRequested) {
    std::puts(desktop::UsageText().c_str());
    return 0;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "quelmar: %s\n%s\n", parsed.error.c_str(), desktop::UsageText().c_str());
    return 2;
  }
  desktop::Options options = *parsed.options;
  if (!options.headless) {
    std::fprintf(stderr, "quelmar: this build has no window yet; run it with --headless\n%s\n",
                 desktop::UsageText().c_str());
    return 2;
  }

  std::string dataDir = options.dataDir.empty() ? desktop::DefaultDataDirectory() : options.dataDir;
  // With an error code passed in, a failure is reported here instead of thrown. A directory that
  // already exists is no error.
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    std::fprintf(stderr, "quelmar: cannot create the data directory '%s': %s\n", dataDir.c_str(),
                 error.message().c_str());
    return 1;
  }

  // Storage gets its folder before the engine exists and the launch scene loads, so nothing they
  // run meets unconfigured storage. The run lasts five seconds unless the options give another
  // length.
  engine::AppStorage::Configure(dataDir);
  engine::Engine engine;
  content::RegisterLaunchScene(engine.Scenes());
  engine.Scenes().LoadScene(std::string(content::LAUNCH_SCENE_NAME));
  engine.RunFor(options.runForSeconds.value_or(5.0));
  return 0;
}

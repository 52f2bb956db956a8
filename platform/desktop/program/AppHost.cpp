#include "platform/desktop/program/AppHost.h"

#include <filesystem>

#include "app/core/GameSingleton.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/device/LocalClock.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AppStorage.h"
#include "platform/NativePlatform.h"

namespace desktop {

AppHost::AppHost(const AppHostOptions& options) : _launchScene(options.content.launchScene) {
  if (options.content.Empty()) {
    _error = "no content was given to run";
    return;
  }
  std::error_code error;
  const std::filesystem::path dataDir(options.dataDir);
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(dataDir, error)) &&
      !std::filesystem::exists(dataDir, error)) {
    _error = "the data directory '" + options.dataDir + "' is a symbolic link to '" +
             std::filesystem::read_symlink(dataDir, error).string() +
             "', which does not exist; create that directory or give another --data-dir";
    return;
  }
  if (std::filesystem::exists(dataDir, error) && !std::filesystem::is_directory(dataDir, error)) {
    _error = "the data directory '" + options.dataDir + "' is not a directory; give a directory to --data-dir";
    return;
  }
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    _error = "cannot create the data directory '" + options.dataDir + "': " + error.message();
    return;
  }
  engine::EngineOptions engineOptions;
  engineOptions.dataDirectory = options.dataDir;
  if (!options.headless) engineOptions.clock = std::make_shared<engine::RealClock>();
  if (options.screenWidth && options.screenHeight) {
    engineOptions.screenWidth = *options.screenWidth;
    engineOptions.screenHeight = *options.screenHeight;
  }
  _engine = std::make_unique<engine::Engine>(std::move(engineOptions));
  // Opened now, so stale temp files of interrupted saves go before anything reads the directory.
  _engine->Subsystem<engine::AppStorage>();
  // After the engine: a set clock advances with this engine's real time.
  if (options.localTimeTicks) engine::LocalClock::StartAt(*options.localTimeTicks);
  _input = std::make_unique<engine::InputSystem>(*_engine);

  quelmar::SimulatedNativeOptions nativeOptions;
  nativeOptions.autoCloseSeconds = options.adAutoCloseSeconds;
  _native = quelmar::SimulatedNativeLibrary::Create(*_engine, nativeOptions);
  if (auto problem = _native->LoadRemoteConfigDefaults(options.content.remoteConfigDefaultsPath); !problem.empty()) {
    _error = problem;
    return;
  }
  if (!options.remoteConfigPath.empty()) {
    if (auto problem = _native->LoadRemoteConfigOverrides(options.remoteConfigPath); !problem.empty()) {
      _error = "--remote-config: " + problem;
      return;
    }
  }
  platform::InstallNativeLibrary(platform::BuildNativeLibrary(), _native);
  // The library's ads lie over the app at the bottom edge and take the fingers that land on them, in the
  // window and headless alike.
  _input->coveredAt = [native = std::weak_ptr(_native), &engine = *_engine](engine::Vec2 window) {
    auto library = native.lock();
    return library && window.y >= static_cast<float>(engine.ScreenHeight()) - library->BottomAdsHeightPx();
  };

  options.content.registerAll(*_engine);
}

AppHost::~AppHost() {
  if (!_engine) return;
  // The scene goes first, while the library and the input layer it talks to still exist; then those,
  // which detach from the engine; the engine last.
  _engine->Scenes().DestroyAll();
  _input.reset();
  _native.reset();
  _engine.reset();
}

void AppHost::Launch() { _engine->Scenes().LoadScene(_launchScene); }

}  // namespace desktop

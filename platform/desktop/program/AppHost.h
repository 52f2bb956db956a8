#pragma once
// Everything the desktop app and the headless runner set up the same way: the data directory, the
// engine (real clock in the window, manual clock headless), the input layer, the simulated native
// library as the app's bridge, the translations and content, and the launch scene.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/core/AppContent.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"

namespace quelmar {
class SimulatedNativeLibrary;
}

namespace desktop {

struct AppHostOptions {
  // What to run; the program's main (or a test) fills it from content/. Empty: the host cannot start.
  quelmar::AppContent content;
  bool headless = true;
  std::string dataDir;
  std::string remoteConfigPath;  // empty: defaults only
  std::optional<double> adAutoCloseSeconds;
  // The local clock the app starts from (engine::LocalClock ticks); empty: the system's.
  std::optional<std::int64_t> localTimeTicks;
  // The screen in pixels; empty: the engine's default (1080 x 2340).
  std::optional<int> screenWidth;
  std::optional<int> screenHeight;
};

class AppHost {
 public:
  // Builds everything but the launch scene; Error() says why it could not start.
  explicit AppHost(const AppHostOptions& options);
  ~AppHost();
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  const std::string& Error() const { return _error; }
  // Loads the launch scene: from here on the app runs frame by frame.
  void Launch();

  engine::Engine& Engine() { return *_engine; }
  engine::InputSystem& Input() { return *_input; }
  quelmar::SimulatedNativeLibrary& Native() { return *_native; }

 private:
  std::string _error;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::InputSystem> _input;
  std::string _launchScene;
  std::shared_ptr<quelmar::SimulatedNativeLibrary> _native;
};

}  // namespace desktop

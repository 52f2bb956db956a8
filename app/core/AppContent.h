#pragma once
// What a runner needs from the content to start the app: the registrations (templates, popups,
// translations, the launch scene), the remote-configuration defaults and the name of the launch scene.
// The program's main takes it from content/ and hands it down, so the runners below never see content.

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace quelmar {

struct AppContent {
  std::function<void(engine::Engine&)> registerAll;
  std::string remoteConfigDefaultsPath;
  std::string launchScene;

  bool Empty() const { return !registerAll; }
};

}  // namespace quelmar

#pragma once
// The launch scene: the root object with the composition root, and the UI container the views load into.

#include <string_view>

namespace engine {
class SceneManager;
}

namespace content {

inline constexpr std::string_view LAUNCH_SCENE_NAME = "Launch";

void RegisterLaunchScene(engine::SceneManager& scenes);

}  // namespace content

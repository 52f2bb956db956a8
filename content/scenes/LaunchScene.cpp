#include "content/scenes/LaunchScene.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace content {

void RegisterLaunchScene(engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(LAUNCH_SCENE_NAME), [] {
    auto& root = engine::SceneObject::Create("GameSingleton");
    root.AddComponent<quelmar::GameSingleton>();

    auto& ui = engine::SceneObject::Create("UI");
    auto& main = engine::SceneObject::Create("Main", &ui);
    main.AddTag(std::string(quelmar::GameConstants::TAG_UI), std::string(quelmar::GameConstants::TAG_NAME_MAIN));
  });
}

}  // namespace content

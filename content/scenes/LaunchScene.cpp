/*
 * Registers a builder that creates the launch scene's objects when it is run: the root singleton,
 * the SDK callback object, and a UI tree with two full-size layers, Main for views and Popups
 * above it. It ends by building the loading view inside Main.
 */
#include "content/scenes/LaunchScene.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "content/views/LaunchViews.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"

namespace content {

void RegisterLaunchScene(engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(LAUNCH_SCENE_NAME), [] {
    auto& root = engine::SceneObject::Create("GameSingleton");
    root.AddComponent<quelmar::GameSingleton>();
    // The native library addresses its callbacks to this object by its name.
    engine::SceneObject::Create("PelkoSdkHelper").AddComponent<quelmar::PelkoSdkHelper>();

    auto& ui = engine::SceneObject::Create("UI");
    ui.AddComponent<engine::RectTransform>().FillParent();
    auto& main = engine::SceneObject::Create("Main", &ui);
    main.AddComponent<engine::RectTransform>().FillParent();
    main.AddTag(std::string(quelmar::GameConstants::TAG_UI), std::string(quelmar::GameConstants::TAG_NAME_MAIN));
    // Popups open above every view.
    auto& popups = engine::SceneObject::Create("Popups", &ui);
    popups.AddComponent<engine::RectTransform>().FillParent();
    // Set before the loading view is built, so that the popup database already has its container
    // by the time that view exists.
    engine::PopupDatabase::Instance().SetContainer(&popups);

    BuildLoadingView(main);
  });
}

}  // namespace content

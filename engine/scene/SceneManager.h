#pragma once
// Scenes by name: registers scene builders, loads and reloads the active scene, keeps the objects that
// survive loads, and finds objects by type or name across both.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class SceneManager {
 public:
  using Builder = std::function<void()>;  // creates the scene's objects with SceneObject::Create

  SceneManager();
  ~SceneManager();

  void RegisterScene(const std::string& name, Builder builder);
  bool HasScene(const std::string& name) const;

  // Replaces the active scene: every object not marked to survive is destroyed, then the builder runs.
  // During a frame the load happens at the end of that frame, after the destroy step; outside a frame it
  // happens at once. Returns false (and logs) for an unknown name.
  bool LoadScene(const std::string& name);
  bool ReloadActiveScene();

  Scene& ActiveScene() { return *_active; }
  Scene& SurvivingScene() { return *_surviving; }

  // The first component of type T on an active object (or any object with includeInactive), searching
  // the active scene and then the surviving objects, depth first.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const Scene* scene : {_active.get(), _surviving.get()}) {
      for (const auto& root : scene->Roots()) {
        if (root->IsDestroyed()) continue;
        if (auto* found = root->GetComponentInChildren<T>(includeInactive)) return found;
      }
    }
    return nullptr;
  }

  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    ForEachObject([&](SceneObject& object) {
      if (!includeInactive && !object.ActiveInHierarchy()) return;
      for (T* component : object.GetComponents<T>()) found.push_back(component);
    });
    return found;
  }

  // The first active object with this name, depth first.
  SceneObject* FindByName(const std::string& name) const;
  // The first object (active or not) carrying this tag.
  SceneObject* FindWithTag(const std::string& category, const std::string& name) const;

  // Visits every live object of both scenes, depth first.
  void ForEachObject(const std::function<void(SceneObject&)>& visit) const;

  // Runs a load asked for during a frame; called by the engine at the end of the frame.
  void RunPendingLoad();
  // Destroys every object of both scenes at once (engine shutdown).
  void DestroyAll();

 private:
  void LoadNow(std::string name);  // by value: the name may belong to the scene it replaces
  static void DestroyRoots(Scene& scene);

  std::map<std::string, Builder> _builders;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _surviving;
  std::string _pendingLoad;
};

}  // namespace engine

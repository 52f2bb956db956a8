/*
 * Switches between scenes built by registered functions and searches the object trees of the
 * active and the surviving scene. A load destroys the active roots, installs an empty scene and
 * runs the builder, which fills it; during a frame only the name is kept, until RunPendingLoad.
 * Searches go through the active scene first.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

void Visit(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  if (object.IsDestroyed()) return;
  visit(object);
  // A copy, so the visitor may add, move or remove children during the walk.
  auto children = object.Children();
  for (auto& child : children) Visit(*child, visit);
}

// Tests a parent before its children. Once something is found, the remaining calls return at their
// first line. The child lists are walked without a copy, so match must not change the tree.
SceneObject* FindIn(const Scene& scene, const std::function<bool(SceneObject&)>& match) {
  SceneObject* found = nullptr;
  std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
    if (found != nullptr || object.IsDestroyed()) return;
    if (match(object)) {
      found = &object;
      return;
    }
    for (auto& child : object.Children()) walk(*child);
  };
  for (auto& root : scene.Roots()) walk(*root);
  return found;
}

}  // namespace

void SceneManager::DestroyRoots(Scene& scene) {
  // FinishDestroy takes each root out of the scene; walk a copy.
  auto roots = scene.Roots();
  for (auto& root : roots) root->FinishDestroy();
}

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("")), _surviving(std::make_unique<Scene>("SurviveSceneLoads")) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(const std::string& name, Builder builder) { _builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) const { return _builders.count(name) != 0; }

bool SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    EngineLog::Error("Scene '" + name + "' is not registered.");
    return false;
  }
  if (Engine::Current().InFrame()) {
    // A second request in the same frame replaces the first; only the last name is loaded.
    _pendingLoad = name;
  } else {
    LoadNow(name);
  }
  return true;
}

bool SceneManager::ReloadActiveScene() {
  std::string name = _active->Name();
  return LoadScene(name);
}

void SceneManager::LoadNow(std::string name) {
  // The old roots go while their scene is still the active one. The new scene must be in place
  // before the builder runs, because SceneObject::Create without a parent adds to the active
  // scene.
  DestroyRoots(*_active);
  _active = std::make_unique<Scene>(name);
  _builders[name]();
}

void SceneManager::RunPendingLoad() {
  if (_pendingLoad.empty()) return;
  std::string name = std::move(_pendingLoad);
  // Cleared before loading, so a load requested by a callback or builder during this one is kept
  // for the next call instead of being wiped.
  _pendingLoad.clear();
  LoadNow(name);
}

void SceneManager::DestroyAll() {
  DestroyRoots(*_active);
  DestroyRoots(*_surviving);
}

SceneObject* SceneManager::FindByName(const std::string& name) const {
  auto match = [&](SceneObject& object) { return object.Name() == name && object.ActiveInHierarchy(); };
  if (auto* found = FindIn(*_active, match)) return found;
  return FindIn(*_surviving, match);
}

SceneObject* SceneManager::FindWithTag(const std::string& category, const std::string& name) const {
  auto match = [&](SceneObject& object) { return object.HasTag(category, name); };
  if (auto* found = FindIn(*_active, match)) return found;
  return FindIn(*_surviving, match);
}

void SceneManager::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
  for (const Scene* scene : {_active.get(), _surviving.get()}) {
    auto roots = scene->Roots();
    for (auto& root : roots) Visit(*root, visit);
  }
}

}  // namespace engine

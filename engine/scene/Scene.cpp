/*
 * Adds and removes the root objects of a scene, keeping each root's _scene pointer in step with
 * the list.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTreeVersion.h"

namespace engine {

void Scene::AddRoot(std::shared_ptr<SceneObject> object) {
  object->_scene = this;
  _roots.push_back(std::move(object));
  SceneTreeVersion::Bump();
}

// Hands ownership to the caller, who must keep the result for the object to survive; null when it
// is not a root here.
std::shared_ptr<SceneObject> Scene::TakeRoot(SceneObject* object) {
  auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& root) { return root.get() == object; });
  if (it == _roots.end()) return nullptr;
  auto taken = std::move(*it);
  _roots.erase(it);
  SceneTreeVersion::Bump();
  taken->_scene = nullptr;
  return taken;
}

}  // namespace engine

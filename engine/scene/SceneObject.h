#pragma once
// A node of the scene tree: a name, an active flag, a transform, tags, children and components.
// Parents own their children; scenes own their root objects. Removal from the tree always happens at the
// end of a frame, so a pointer taken during a frame stays valid until that frame's destroy step. Hold a
// weak handle (Weak()) for anything longer.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OwnerScope.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  // Creates an object as a root of the active scene, or as the last child of `parent`.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  SceneObject* Parent() const { return _parent; }
  // Moves this object under `parent` (or to the roots of its scene when null). The local placement is
  // kept as it is; this engine has no world placement to preserve.
  void SetParent(SceneObject* parent);
  const std::vector<std::shared_ptr<SceneObject>>& Children() const { return _children; }
  // The first descendant (depth first, children in order) with this name, or null.
  SceneObject* FindDescendant(const std::string& name, bool includeInactive = true) const;
  Scene* GetScene() const;

  // Objects this one spawned or drives that live elsewhere in the scene (an item visual instantiated at
  // the root, a controller's overlay). Path lookups that start here search them too, after the children.
  // Held weakly: a linked object that is destroyed drops out. Adding one twice, or this object, does
  // nothing.
  void AddLinkedObject(const std::shared_ptr<SceneObject>& object);
  // The live linked objects, in the order they were added.
  std::vector<std::shared_ptr<SceneObject>> LinkedObjects() const;
  // The first object with this name below this one, else below the linked objects of this object and of
  // every object below it (and so on through their links): the tree first, then what it drives. With
  // includeInactive off, inactive objects are neither matched nor searched through.
  SceneObject* FindDescendantOrLinked(const std::string& name, bool includeInactive = true) const;

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  void AddTag(std::string category, std::string name);
  bool HasTag(const std::string& category, const std::string& name) const;

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // The first live component of type T for which `match(T&)` is true; null when none. Allocates nothing,
  // unlike GetComponents, so per-frame lookups can use it.
  template <typename T, typename Match>
  T* FindComponent(Match&& match) const;

  // This object's component of type T, else the first one found depth first below it.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : _children) {
      if (child->IsDestroyed()) continue;
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

  // Asks for this object and everything below it to be destroyed at the end of the frame.
  void Destroy();
  bool IsDestroyed() const { return _destroyRequested || _destroyed; }

  // Keeps this object's root when the active scene is replaced or reloaded.
  void MarkSurviveSceneLoads();

  std::weak_ptr<SceneObject> Weak() { return weak_from_this(); }

  // The work this object started (tweens, routines, subscriptions, delayed calls): it ends in the
  // destroy step that removes the object.
  OwnerScope& Scope() { return _scope; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  struct Key {};

 public:
  SceneObject(Key, std::string name) : _name(std::move(name)) {}

 private:
  void Attach(std::shared_ptr<Component> component);
  void DetachFromTree();
  std::shared_ptr<SceneObject> TakeFromTree();
  void PropagateActivation(bool becameActive);
  void CollectSubtree(std::vector<SceneObject*>& out);
  void FinishDestroy();

  std::string _name;
  bool _activeSelf = true;
  bool _destroyRequested = false;
  bool _destroyed = false;
  SceneObject* _parent = nullptr;
  Scene* _scene = nullptr;  // set on roots only
  std::vector<std::shared_ptr<SceneObject>> _children;
  std::vector<std::shared_ptr<Component>> _components;
  std::vector<std::pair<std::string, std::string>> _tags;
  std::vector<std::weak_ptr<SceneObject>> _linked;
  Transform _transform;
  OwnerScope _scope;
};

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <typename T>
T* SceneObject::GetComponent() const {
  for (const auto& component : _components) {
    if (component->IsDestroyed()) continue;
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <typename T, typename Match>
T* SceneObject::FindComponent(Match&& match) const {
  for (const auto& component : _components) {
    if (component->IsDestroyed()) continue;
    if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && match(*typed)) return typed;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : _components) {
    if (component->IsDestroyed()) continue;
    if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  }
  return found;
}

}  // namespace engine

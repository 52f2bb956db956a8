/*
 * Maintains the tree of scene objects and tells components when their object becomes active,
 * inactive or destroyed. Ownership runs downwards: a scene holds its roots and a parent its
 * children by shared_ptr, while _parent and _scene are plain pointers back. Activity is computed
 * by climbing to the root, so SetActive and SetParent compare it before and after a change and
 * send callbacks down the subtree only when it differs. Destruction has two stages: Destroy marks
 * and queues the object, and FinishDestroy runs the callbacks and takes it out of the tree.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTreeVersion.h"

namespace engine {

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  auto object = std::make_shared<SceneObject>(Key{}, std::move(name));
  SceneObject& ref = *object;
  if (parent != nullptr) {
    object->_parent = parent;
    parent->_children.push_back(std::move(object));
    SceneTreeVersion::Bump();
  } else {
    Engine::Current().Scenes().ActiveScene().AddRoot(std::move(object));
  }
  return ref;
}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* node = this; node != nullptr; node = node->_parent) {
    // Tests _destroyed and not _destroyRequested: an object waiting for its destruction still
    // counts as active.
    if (!node->_activeSelf || node->_destroyed) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active || _destroyed) return;
  bool wasActive = ActiveInHierarchy();
  _activeSelf = active;
  bool isActive = ActiveInHierarchy();
  // Switching on a child of an inactive parent changes its flag, but it was and stays inactive, so
  // no callback runs.
  if (wasActive != isActive) PropagateActivation(isActive);
}

namespace {

// Snapshots of the components and children being walked, shared by the nested walks of one activation and
// kept between activations, so that (de)activating a warm object allocates nothing. Each walk uses the
// part past where it started and gives it back when it ends.
std::vector<std::shared_ptr<Component>>& ComponentSnapshots() {
  static std::vector<std::shared_ptr<Component>> snapshots;
  return snapshots;
}

std::vector<std::shared_ptr<SceneObject>>& ChildSnapshots() {
  static std::vector<std::shared_ptr<SceneObject>> snapshots;
  return snapshots;
}

}  // namespace

void SceneObject::PropagateActivation(bool becameActive) {
  // Walk snapshots: a callback may add components or children, or move children away.
  auto& components = ComponentSnapshots();
  const std::size_t componentsBegin = components.size();
  components.insert(components.end(), _components.begin(), _components.end());
  // The end is fixed here: a component attached by a callback lies outside this walk and gets its
  // own callbacks from Attach.
  const std::size_t componentsEnd = components.size();
  for (std::size_t i = componentsBegin; i < componentsEnd; ++i) {
    Component* component = components[i].get();  // indexed anew each time: nested walks may grow the list
    // A component already asked to go hears nothing here; if it is still enabled, RunDestroyed
    // gives it OnDisabled later.
    if (component->IsDestroyed()) continue;
    if (becameActive) {
      component->RunEnabledIfActive();
    } else {
      component->RunDisabledIfEnabled();
    }
  }
  // Drops the references but keeps the capacity. If this walk uses slots 0 to 2, a nested one
  // starts at 3 and must shrink the list back to 3 before this one continues.
  components.resize(componentsBegin);

  auto& children = ChildSnapshots();
  const std::size_t childrenBegin = children.size();
  // Taken after the component callbacks, so a child they added is included. One that is already
  // enabled is not enabled twice, because RunEnabledIfActive checks for that.
  children.insert(children.end(), _children.begin(), _children.end());
  const std::size_t childrenEnd = children.size();
  for (std::size_t i = childrenBegin; i < childrenEnd; ++i) {
    SceneObject* child = children[i].get();
    // Children whose own flag is off were inactive before and stay so.
    if (!child->_destroyed && child->_activeSelf) child->PropagateActivation(becameActive);
  }
  // Only now, because the recursive calls above stack their own parts on top of this one.
  children.resize(childrenBegin);
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == _parent || parent == this || _destroyed) return;
  for (SceneObject* node = parent; node != nullptr; node = node->_parent) {
    if (node == this) return;  // would make a cycle
  }
  bool wasActive = ActiveInHierarchy();
  // Read before leaving the tree, which clears the links GetScene climbs by; an object that
  // becomes a root stays in the scene it was in.
  Scene* scene = GetScene();
  // This reference keeps the object alive between leaving the old list and joining the new one.
  auto self = TakeFromTree();
  if (!self) return;
  if (parent != nullptr) {
    self->_parent = parent;
    parent->_children.push_back(std::move(self));
    SceneTreeVersion::Bump();
  } else {
    (scene != nullptr ? scene : &Engine::Current().Scenes().ActiveScene())->AddRoot(std::move(self));
  }
  bool isActive = ActiveInHierarchy();
  if (wasActive != isActive) PropagateActivation(isActive);
}

// Removes the object from whichever list owns it and returns that ownership. Null means neither a
// parent nor a scene holds it; SetParent then gives up.
std::shared_ptr<SceneObject> SceneObject::TakeFromTree() {
  if (_parent != nullptr) {
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == this; });
    if (it == siblings.end()) return nullptr;
    auto taken = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    SceneTreeVersion::Bump();
    return taken;
  }
  if (_scene != nullptr) return _scene->TakeRoot(this);
  return nullptr;
}

// Depth first, each child before its own descendants. Without includeInactive a switched-off child
// hides its whole subtree, but the state of this object and its ancestors is not looked at.
SceneObject* SceneObject::FindDescendant(const std::string& name, bool includeInactive) const {
  for (const auto& child : _children) {
    if (child->IsDestroyed()) continue;
    if (!includeInactive && !child->_activeSelf) continue;
    if (child->_name == name) return child.get();
    if (auto* found = child->FindDescendant(name, includeInactive)) return found;
  }
  return nullptr;
}

// Only a root carries _scene, so a child's scene is that of its topmost ancestor; null when that
// root is in no scene.
Scene* SceneObject::GetScene() const {
  const SceneObject* node = this;
  while (node->_parent != nullptr) node = node->_parent;
  return node->_scene;
}

void SceneObject::AddLinkedObject(const std::shared_ptr<SceneObject>& object) {
  if (!object || object.get() == this) return;
  // Drop the dead ones here, so a controller that links an object per round does not grow the list.
  std::erase_if(_linked, [](const std::weak_ptr<SceneObject>& linked) {
    auto alive = linked.lock();
    return !alive || alive->IsDestroyed();
  });
  for (const auto& linked : _linked) {
    if (linked.lock() == object) return;
  }
  _linked.push_back(object);
}

std::vector<std::shared_ptr<SceneObject>> SceneObject::LinkedObjects() const {
  std::vector<std::shared_ptr<SceneObject>> live;
  for (const auto& linked : _linked) {
    auto object = linked.lock();
    if (object && !object->IsDestroyed()) live.push_back(std::move(object));
  }
  return live;
}

// Finishes one tree before starting on the objects linked from it: with children B and C, and X
// linked from B, the order is B, C, X. The starting object itself is not a candidate, while a
// linked object is tested along with its descendants.
SceneObject* SceneObject::FindDescendantOrLinked(const std::string& name, bool includeInactive) const {
  // Breadth over link roots, depth within each tree; `seen` keeps link cycles from looping.
  std::vector<const SceneObject*> roots{this};
  // Records the start and the link targets, not every node walked. Each target is therefore queued
  // once, which is enough to end A -> B -> A.
  std::vector<const SceneObject*> seen{this};
  auto usable = [&](const SceneObject& object) {
    return !object.IsDestroyed() && (includeInactive || object.ActiveInHierarchy());
  };
  for (std::size_t next = 0; next < roots.size(); ++next) {
    const SceneObject* root = roots[next];
    if (root != this && root->_name == name) return const_cast<SceneObject*>(root);
    std::vector<const SceneObject*> stack{root};
    while (!stack.empty()) {
      const SceneObject* node = stack.back();
      stack.pop_back();
      if (node != root && node->_name == name) return const_cast<SceneObject*>(node);
      for (const auto& weak : node->_linked) {
        auto linked = weak.lock();
        if (!linked || !usable(*linked) || std::find(seen.begin(), seen.end(), linked.get()) != seen.end()) continue;
        seen.push_back(linked.get());
        roots.push_back(linked.get());
      }
      // Pushed in reverse because the stack gives back the last one first: children 1, 2, 3 go on
      // as 3, 2, 1 and are visited as 1, 2, 3.
      for (auto child = node->_children.rbegin(); child != node->_children.rend(); ++child) {
        if ((*child)->IsDestroyed() || (!includeInactive && !(*child)->_activeSelf)) continue;
        stack.push_back(child->get());
      }
    }
  }
  return nullptr;
}

void SceneObject::AddTag(std::string category, std::string name) {
  if (!HasTag(category, name)) _tags.emplace_back(std::move(category), std::move(name));
}

bool SceneObject::HasTag(const std::string& category, const std::string& name) const {
  return std::any_of(_tags.begin(), _tags.end(),
                     [&](const auto& tag) { return tag.first == category && tag.second == name; });
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
  component->_owner = this;
  _components.push_back(component);
  SceneTreeVersion::Bump();
  // The component is stored but hears nothing; as it was never created, it gets no OnDestroyed
  // either.
  if (_destroyRequested || _destroyed) return;
  if (ActiveInHierarchy()) {
    // Called separately because RunEnabledIfActive returns early for a disabled component, which
    // must still get OnCreated on an active object. On an inactive object both wait for the first
    // activation.
    component->RunCreated();
    component->RunEnabledIfActive();
  }
}

void SceneObject::Destroy() {
  if (_destroyRequested || _destroyed) return;
  _destroyRequested = true;
  SceneTreeVersion::Bump();
  Engine::Current().RequestDestroy(shared_from_this());
}

// Moves the whole tree this object belongs to, since only roots can change scene. It has no parent
// before or after, so its activity does not change and no callbacks are needed.
void SceneObject::MarkSurviveSceneLoads() {
  SceneObject* root = this;
  while (root->_parent != nullptr) root = root->_parent;
  auto& surviving = Engine::Current().Scenes().SurvivingScene();
  if (root->_scene == &surviving || root->_scene == nullptr) return;
  auto taken = root->_scene->TakeRoot(root);
  surviving.AddRoot(std::move(taken));
}

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
  out.push_back(this);
  for (auto& child : _children) child->CollectSubtree(out);
}

void SceneObject::FinishDestroy() {
  // An object queued on its own may already have gone with its parent or its scene.
  if (_destroyed) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(subtree);
  // Every component hears OnDisabled before any hears OnDestroyed, parents before children.
  for (SceneObject* node : subtree) {
    // A copy, as callbacks may attach components to this object while its list is walked.
    auto components = node->_components;
    for (auto& component : components) component->RunDisabledIfEnabled();
  }
  SceneTreeVersion::Bump();
  for (SceneObject* node : subtree) {
    // Set just before this object's OnDestroyed callbacks, so during them it and its descendants
    // already count as inactive.
    node->_destroyed = true;
    auto components = node->_components;
    for (auto& component : components) component->RunDestroyed();
    node->_scope.End();
  }
  // Keep ourselves alive while leaving the tree; the last owner then frees the subtree.
  auto self = shared_from_this();
  TakeFromTree();
}

}  // namespace engine

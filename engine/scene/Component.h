#pragma once
// The base of every behaviour attached to a scene object. The engine drives the callbacks in a fixed
// order; a component overrides only the ones it needs and never calls the engine's own steps.
//
// Order for one component: OnCreated (when it is added to, or first activated on, an active object) ->
// OnEnabled (each time it becomes active and enabled) -> OnStart (once, on the first frame after it became
// active, before its first OnFrame) -> OnFrame (every frame while active and enabled) -> OnDisabled ->
// OnDestroyed (at the end of the frame in which it or its object was destroyed; only if it was created).
// OnAppPause(true/false) reaches every active component when the app goes to / returns from the background.

#include <concepts>
#include <memory>

#include "engine/core/OwnerScope.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

class SceneObject;
class Engine;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& Object() const { return *_owner; }
  Engine& GetEngine() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // True once Destroy was asked for (the object stays usable until the end of the frame).
  bool IsDestroyed() const { return _destroyRequested || _destroyed; }
  // Destroys only this component, at the end of the frame.
  void Destroy();

  template <typename T>
  T* GetComponent() const;

  // The work this component started: it ends when the component (or its object) is destroyed. Bind
  // tweens (Owned(*this)), subscriptions (Subscribe(Scope(), ...)), delayed calls and task
  // continuations (Then(Scope().Token(), ...)) to it and capture `this` freely.
  OwnerScope& Scope() { return _scope; }
  // The work that belongs to the component while it is active and enabled: it ends each time the
  // component is disabled or its object deactivated, and when it is destroyed.
  OwnerScope& EnabledScope() { return _enabledScope; }
  // Runs `routine` for as long as this component stays active and enabled: a deactivation stops it.
  RoutineHandle StartRoutine(Routine routine);

  // A weak handle to this component, for engine bookkeeping that may outlive it. Work the component starts
  // needs none (it is bound to Scope()); a field referring to another component takes WeakRef.
  template <typename T = Component>
  std::weak_ptr<T> WeakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

 protected:
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool /*paused*/) {}

 private:
  friend class SceneObject;
  friend class Engine;

  void RunCreated();
  void RunEnabledIfActive();
  void RunDisabledIfEnabled();
  void RunStart();
  void RunFrame();
  void RunDestroyed();
  void RunAppPause(bool paused);

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _inEnabledState = false;
  bool _started = false;
  bool _destroyRequested = false;
  bool _destroyed = false;
  int _activeIndex = -1;  // slot in the engine's list of enabled components
  OwnerScope _scope;
  OwnerScope _enabledScope;
};

}  // namespace engine

#include "engine/scene/SceneObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

// A weak handle to another component (a field naming a sibling, a child's label, a registered view), for a
// holder that may outlive it.
template <typename T>
requires std::derived_from<T, Component> std::weak_ptr<T> WeakRef(T& component) {
  return std::static_pointer_cast<T>(component.shared_from_this());
}

}  // namespace engine

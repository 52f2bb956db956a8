#include "engine/scene/Component.h"

#include <exception>
#include <string>

#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/loop/Engine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/SceneTreeVersion.h"

namespace engine {
namespace {

// A callback that throws must not take the frame down with it: the failure is logged with the
// component's type and the callback's name, and the frame goes on.
template <typename Fn>
void Guarded(Component& component, const char* callback, Fn&& fn) {
  GuardedCall([&] { return ReadableTypeName(typeid(component)) + "." + callback; }, std::forward<Fn>(fn));
}

}  // namespace

Engine& Component::GetEngine() const { return Engine::Current(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyed && _owner != nullptr && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (enabled) {
    RunEnabledIfActive();
  } else {
    RunDisabledIfEnabled();
  }
}

void Component::Destroy() {
  if (_destroyRequested || _destroyed) return;
  _destroyRequested = true;
  SceneTreeVersion::Bump();
  Engine::Current().RequestDestroy(shared_from_this());
}

void Component::RunCreated() {
  if (_created || _destroyed) return;
  _created = true;
  Guarded(*this, "OnCreated", [&] { OnCreated(); });
}

void Component::RunEnabledIfActive() {
  if (_destroyed || _inEnabledState || !_enabled || !_owner->ActiveInHierarchy()) return;
  if (!_created) RunCreated();
  // OnCreated may have disabled or destroyed us.
  if (_destroyed || !_enabled || !_owner->ActiveInHierarchy()) return;
  _inEnabledState = true;
  _enabledScope.Begin();
  Engine::Current().RegisterEnabled(*this);
  Guarded(*this, "OnEnabled", [&] { OnEnabled(); });
}

void Component::RunDisabledIfEnabled() {
  if (!_inEnabledState) return;
  _inEnabledState = false;
  Engine::Current().UnregisterEnabled(*this);
  Guarded(*this, "OnDisabled", [&] { OnDisabled(); });
  _enabledScope.End();
}

void Component::RunStart() {
  if (_started || !_inEnabledState) return;
  _started = true;
  Guarded(*this, "OnStart", [&] { OnStart(); });
}

void Component::RunFrame() {
  Guarded(*this, "OnFrame", [&] { OnFrame(); });
}

void Component::RunDestroyed() {
  if (_destroyed) return;
  RunDisabledIfEnabled();
  _destroyed = true;
  if (_created) Guarded(*this, "OnDestroyed", [&] { OnDestroyed(); });
  _enabledScope.End();
  _scope.End();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // OnCreated runs before the component counts as enabled; it may start routines all the same.
  if (!IsActiveAndEnabled() || _enabledScope.IsEnded()) return {};
  return Engine::Current().Routines().Run(std::move(routine), _enabledScope.Token());
}

void Component::RunAppPause(bool paused) {
  Guarded(*this, "OnAppPause", [&] { OnAppPause(paused); });
}

}  // namespace engine

/*
 * Waits on, reads and releases one instantiation through state that copies of a handle share. A
 * waiter resumes once `done` or `released` is set, and the object is held only weakly, so a
 * destroyed one reads as null.
 */
#include "engine/assets/InstantiationHandle.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Waits.h"

namespace engine {
namespace {

const std::string NO_ADDRESS;

Task<SceneObject*> WaitForInstance(std::shared_ptr<detail::InstanceState> state, CancellationToken token) {
  if (!state) throw InvalidOperationError("The instantiation handle is empty.");
  // Bound to a name first: g++ 12 destroys a capturing lambda written inside a co_await expression twice.
  auto finished = WaitUntil([state] { return state->done || state->released; }, token);
  co_await finished;
  // Checked before the error, so a handle released after a failure reports the cancellation and
  // not that failure.
  if (state->released) {
    throw OperationCanceledError("The instantiation of '" + state->address + "' was released before it could be used.");
  }
  if (state->error) std::rethrow_exception(state->error);
  auto object = state->object.lock();
  co_return object && !object->IsDestroyed() ? object.get() : nullptr;
}

}  // namespace

const std::string& InstantiationHandle::Address() const { return _state ? _state->address : NO_ADDRESS; }

SceneObject* InstantiationHandle::Object() const {
  if (!IsValid()) return nullptr;
  auto object = _state->object.lock();
  return object && !object->IsDestroyed() ? object.get() : nullptr;
}

Task<SceneObject*> InstantiationHandle::WaitAsync(CancellationToken token) const {
  return WaitForInstance(_state, std::move(token));
}

void InstantiationHandle::Release() {
  if (!_state || _state->released) return;
  // Set before Destroy, so a second Release, even one reached from the destruction, returns at the
  // check above.
  _state->released = true;
  if (auto object = _state->object.lock(); object && !object->IsDestroyed()) object->Destroy();
  _state->object.reset();
  _state->templateLoad.Release();
}

}  // namespace engine

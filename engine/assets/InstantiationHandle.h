#pragma once
// An instantiation started in the catalogue: the template's load, then a new object tree under the
// parent, on a later frame. Releasing destroys the object (at the end of the frame, as every destruction)
// and frees the template's load; released before it finished, no object is ever made.

#include <exception>
#include <memory>
#include <string>

#include "engine/assets/AssetLoadHandle.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace engine {

class SceneObject;

namespace detail {

struct InstanceState {
  std::string address;
  AssetLoadHandle templateLoad;
  std::weak_ptr<SceneObject> parent;
  bool hasParent = false;
  std::weak_ptr<SceneObject> object;
  bool done = false;
  bool released = false;
  std::exception_ptr error;
};

}  // namespace detail

class InstantiationHandle {
 public:
  InstantiationHandle() = default;
  explicit InstantiationHandle(std::shared_ptr<detail::InstanceState> state) : _state(std::move(state)) {}

  bool IsValid() const { return _state && !_state->released; }
  bool IsDone() const { return _state && _state->done; }
  bool Succeeded() const { return IsValid() && _state->done && !_state->error; }
  const std::string& Address() const;
  // The object made, while it exists; null before, after a failure and once it is gone.
  SceneObject* Object() const;
  std::exception_ptr Error() const { return _state ? _state->error : nullptr; }

  // Waits on the frame loop until the object is made; yields it or rethrows the failure. Fails with
  // OperationCanceledError when `token` is cancelled or the handle released first.
  Task<SceneObject*> WaitAsync(CancellationToken token = {}) const;

  void Release();

  friend bool operator==(const InstantiationHandle& a, const InstantiationHandle& b) { return a._state == b._state; }

 private:
  std::shared_ptr<detail::InstanceState> _state;
};

}  // namespace engine

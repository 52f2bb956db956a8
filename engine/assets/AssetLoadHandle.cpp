#include "engine/assets/AssetLoadHandle.h"

#include "engine/core/Errors.h"
#include "engine/tasks/Waits.h"

namespace engine {
namespace {

const std::string NO_ADDRESS;

// Works on the shared state, not on the handle, which may be a temporary gone before the load ends.
Task<std::shared_ptr<Asset>> WaitForLoad(std::shared_ptr<detail::LoadState> state, CancellationToken token) {
  if (!state) throw InvalidOperationError("The load handle is empty.");
  // The condition is bound to a name first: g++ 12 destroys a capturing lambda written inside a co_await
  // expression twice.
  auto finished = WaitUntil([state] { return state->done || state->released; }, token);
  co_await finished;
  // A load that failed tells its failure even once released (by the caller that saw the failure first).
  if (state->error) std::rethrow_exception(state->error);
  if (state->released) {
    throw OperationCanceledError("The load of '" + state->address + "' was released before it could be used.");
  }
  co_return state->result;
}

}  // namespace

const std::string& AssetLoadHandle::Address() const { return _state ? _state->address : NO_ADDRESS; }

Task<std::shared_ptr<Asset>> AssetLoadHandle::WaitAsync(CancellationToken token) const {
  return WaitForLoad(_state, std::move(token));
}

void AssetLoadHandle::Release() {
  if (!_state || _state->released) return;
  _state->released = true;
  _state->result.reset();
  if (auto onRelease = std::move(_state->onRelease)) {
    _state->onRelease = nullptr;
    onRelease();
  }
  if (auto counters = _state->counters.lock()) --counters->liveLoads;
}

}  // namespace engine

#pragma once
// A load started in the catalogue. Copies share one load; the load finishes on a later frame, never inside
// the call that started it. Releasing frees it for every copy: the asset is let go, and a load still
// running is abandoned (its waits fail with OperationCanceledError).

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace engine {

namespace detail {

struct CatalogueCounters {
  std::size_t loadsStarted = 0;
  std::size_t liveLoads = 0;
};

struct LoadState {
  LoadState() = default;
  LoadState(const LoadState&) = delete;
  LoadState& operator=(const LoadState&) = delete;
  // A load dropped without a release still lets go of what it decoded.
  ~LoadState() {
    if (onRelease) onRelease();
  }

  std::string address;
  bool done = false;
  bool released = false;
  std::shared_ptr<Asset> result;
  std::exception_ptr error;
  std::weak_ptr<CatalogueCounters> counters;
  // Undoes work done for the loaded asset beyond building it (a sound decoded ahead of its first play).
  std::function<void()> onRelease;
};

}  // namespace detail

class AssetLoadHandle {
 public:
  AssetLoadHandle() = default;
  explicit AssetLoadHandle(std::shared_ptr<detail::LoadState> state) : _state(std::move(state)) {}

  // Made by a load and not released.
  bool IsValid() const { return _state && !_state->released; }
  // Finished, with an asset or a failure.
  bool IsDone() const { return _state && _state->done; }
  bool Succeeded() const { return IsValid() && _state->done && !_state->error; }
  const std::string& Address() const;
  // The asset once the load succeeded; null before, after a failure and after release.
  std::shared_ptr<Asset> Result() const { return IsValid() ? _state->result : nullptr; }
  template <typename T>
  std::shared_ptr<T> ResultAs() const {
    return std::dynamic_pointer_cast<T>(Result());
  }
  std::exception_ptr Error() const { return _state ? _state->error : nullptr; }

  // Waits on the frame loop until the load is done; yields the asset or rethrows the load's failure. Fails
  // with OperationCanceledError when `token` is cancelled or the load is released first.
  Task<std::shared_ptr<Asset>> WaitAsync(CancellationToken token = {}) const;

  void Release();

  // Copies of one load are equal.
  friend bool operator==(const AssetLoadHandle& a, const AssetLoadHandle& b) { return a._state == b._state; }

 private:
  std::shared_ptr<detail::LoadState> _state;
};

}  // namespace engine

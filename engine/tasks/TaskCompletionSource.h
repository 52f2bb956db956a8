#pragma once
// A task completed from outside a coroutine: by a callback, a message handler or a finished load.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

template <typename T = void>
class TaskCompletionSource {
  struct Empty {};
  using Stored = std::conditional_t<std::is_void_v<T>, Empty, T>;

  struct State {
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
  };

  struct Awaiter {
    std::shared_ptr<State> state;
    bool suspended = false;
    std::coroutine_handle<> handle;
    ~Awaiter() {
      if (suspended && state) std::erase(state->waiters, handle);
    }
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> awaiting) {
      suspended = true;
      handle = awaiting;
      state->waiters.push_back(awaiting);
    }
    void await_resume() noexcept { suspended = false; }
  };

  static Task<T> Wait(std::shared_ptr<State> state) {
    // A named awaiter: g++ 12 destroys a braced temporary in a co_await operand twice.
    Awaiter awaiter{state, false, {}};
    co_await awaiter;
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) co_return std::move(*state->value);
  }

 public:
  TaskCompletionSource() : _state(std::make_shared<State>()) {}

  // A new task that completes when this source does. Several may wait on one source.
  Task<T> GetTask() const { return Wait(_state); }
  bool IsCompleted() const { return _state->done; }

  template <typename U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U value) {
    if (_state->done) return false;
    _state->value.emplace(std::move(value));
    return Finish();
  }
  template <typename U = T>
  requires std::is_void_v<U>
  bool TrySetResult() {
    if (_state->done) return false;
    return Finish();
  }
  bool TrySetException(std::exception_ptr error) {
    if (_state->done) return false;
    _state->error = error;
    return Finish();
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledError())); }

 private:
  bool Finish() {
    _state->done = true;
    auto keepAlive = _state;
    // One at a time from the live list: a resumed waiter may destroy another waiting frame, whose awaiter
    // then takes itself off the list.
    while (!_state->waiters.empty()) {
      auto waiter = _state->waiters.front();
      _state->waiters.erase(_state->waiters.begin());
      waiter.resume();
    }
    return true;
  }

  std::shared_ptr<State> _state;
};

}  // namespace engine

#pragma once
// Combinators over tasks that are already running (tasks are eager).
// WhenAll waits for every task; if any failed, the first failure in argument order is rethrown after all
// have finished. WhenAny completes with the index of the first task to finish (rethrowing that task's
// failure); the tasks still running are abandoned then (their frames destroyed, as with any dropped task).

#include <coroutine>
#include <exception>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr firstError;
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

template <typename... Tasks>
Task<void> WhenAll(Task<void> first, Tasks... rest) {
  std::vector<Task<void>> tasks;
  tasks.push_back(std::move(first));
  (tasks.push_back(std::move(rest)), ...);
  return WhenAll(std::move(tasks));
}

namespace detail {

// Suspends until one of the tasks finishes: every unfinished task gets this frame as its continuation;
// the first to finish transfers to it, and the rest are destroyed with the combinator's frame.
struct AnyAwaiter {
  std::vector<Task<void>>& tasks;
  bool await_ready() const noexcept {
    for (auto& task : tasks) {
      if (task.IsCompleted()) return true;
    }
    return tasks.empty();
  }
  void await_suspend(std::coroutine_handle<> handle) noexcept {
    for (auto& task : tasks) task.SetContinuation(handle);
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

inline Task<int> WhenAny(std::vector<Task<void>> tasks) {
  detail::AnyAwaiter anyFinished{tasks};
  co_await anyFinished;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (!tasks[i].IsCompleted()) continue;
    Task<void> winner = std::move(tasks[i]);
    tasks.clear();    // abandons the others now, not when this task's frame is freed
    winner.Result();  // rethrows the winner's failure
    co_return static_cast<int>(i);
  }
  co_return -1;
}

template <typename... Tasks>
Task<int> WhenAny(Task<void> first, Tasks... rest) {
  std::vector<Task<void>> tasks;
  tasks.push_back(std::move(first));
  (tasks.push_back(std::move(rest)), ...);
  return WhenAny(std::move(tasks));
}

}  // namespace engine

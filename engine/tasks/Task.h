#pragma once
// Task<T>: an eager, move-only coroutine. Calling an async step runs it at once up to its first wait.
// - co_await a task to get its result; a failure is rethrown at the co_await.
// - Forget() starts-and-forgets: the task runs on by itself and its failure goes to UnobservedFailures.
// - Destroying a task that has not finished destroys its coroutine frame: the work is abandoned, the waits
//   it was suspended on are dropped, and nothing after its current wait runs.
// - A task that failed and is destroyed without anyone having looked at the failure reports it as
//   unobserved.
// - Reading the result of a task that has not finished, or awaiting or reading one that holds no work
//   (moved from, default-made), throws TaskStateError.
// - A member coroutine of an owner (anything with an OwnerScope& Scope(): a component, a scene object) is
//   bound to that scope: once the scope has ended, the coroutine does not go on past its wait; the wait
//   throws OwnerScopeEnded and the frame unwinds from there. A frame is never destroyed while it runs, and
//   the coroutine needs no weak handle to itself.

#include <concepts>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/OwnerScope.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/UnobservedFailures.h"

namespace engine {

template <typename T = void>
class Task;

namespace detail {

template <typename T>
concept ScopeOwner = requires(T& owner) {
  { owner.Scope() } -> std::same_as<OwnerScope&>;
};

template <typename A>
concept MemberCoAwait = requires(A&& awaitable) {
  std::forward<A>(awaitable).operator co_await();
};

// An awaiter wrapped to check the coroutine's owner when the wait ends.
template <typename Inner>
struct OwnedAwaiter {
  Inner inner;
  const OwnerToken* owner;

  bool await_ready() { return inner.await_ready(); }
  template <typename Promise>
  decltype(auto) await_suspend(std::coroutine_handle<Promise> handle) {
    return inner.await_suspend(handle);
  }
  decltype(auto) await_resume() {
    if (!owner->IsAlive()) throw OwnerScopeEnded{};
    return inner.await_resume();
  }
};

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool detached = false;
  bool errorObserved = false;
  // The scope of the owner whose member coroutine this is; unowned (always alive) otherwise.
  OwnerToken owner;

  PromiseBase() = default;
  // A coroutine's parameters come first to the promise; for a member coroutine the first is its object.
  template <typename Owner, typename... Rest>
  requires ScopeOwner<Owner>
  explicit PromiseBase(Owner& object, Rest&...) : owner(object.Scope().Token()) {}

  template <typename A>
  auto await_transform(A&& awaitable) {
    if constexpr (MemberCoAwait<A>) {
      using Inner = decltype(std::forward<A>(awaitable).operator co_await());
      return OwnedAwaiter<Inner>{std::forward<A>(awaitable).operator co_await(), &owner};
    } else if constexpr (std::is_lvalue_reference_v<A>) {
      return OwnedAwaiter<A>{awaitable, &owner};
    } else {
      return OwnedAwaiter<std::remove_cvref_t<A>>{std::move(awaitable), &owner};
    }
  }

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
      PromiseBase& promise = handle.promise();
      if (promise.continuation) return promise.continuation;
      if (promise.detached) {
        if (promise.error) UnobservedFailures::Report(promise.error);
        if (auto* engineScheduler = CurrentSchedulerOrNull()) engineScheduler->ReleaseDetached(handle);
        handle.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  static TaskScheduler* CurrentSchedulerOrNull() noexcept;
};

template <typename T>
struct Promise : PromiseBase {
  using PromiseBase::PromiseBase;
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <typename U>
  void return_value(U&& result) {
    value.emplace(std::forward<U>(result));
  }
};

template <>
struct Promise<void> : PromiseBase {
  using PromiseBase::PromiseBase;
  Task<void> get_return_object() noexcept;
  void return_void() const noexcept {}
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : _handle(handle) {}
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }
  bool IsCompleted() const { return _handle && _handle.done(); }
  bool IsFaulted() const { return IsCompleted() && _handle.promise().error != nullptr; }
  bool IsCanceled() const {
    if (!IsFaulted()) return false;
    try {
      std::rethrow_exception(_handle.promise().error);
    } catch (const OperationCanceledError&) {
      return true;
    } catch (const OwnerScopeEnded&) {
      return true;
    } catch (...) {
      return false;
    }
  }

  // The result of a finished task; rethrows its failure. Throws TaskStateError if the task holds no work
  // or has not finished.
  decltype(auto) Result() {
    if (!_handle) throw TaskStateError("Task::Result: the task holds no work (it was moved from or never started)");
    if (!_handle.done()) throw TaskStateError("Task::Result: the task has not completed yet; await it instead");
    auto& promise = _handle.promise();
    if (promise.error) {
      promise.errorObserved = true;
      std::rethrow_exception(promise.error);
    }
    if constexpr (!std::is_void_v<T>) return *promise.value;
  }

  // Lets the task run on by itself. Its failure, if any, goes to the report of unobserved failures.
  void Forget() && {
    if (!_handle) return;
    auto handle = std::exchange(_handle, {});
    if (handle.done()) {
      if (handle.promise().error) UnobservedFailures::Report(handle.promise().error);
      handle.destroy();
      return;
    }
    handle.promise().detached = true;
    if (auto* scheduler = detail::PromiseBase::CurrentSchedulerOrNull()) scheduler->AdoptDetached(handle);
  }

  // Lets the task run on by itself, like Forget, and calls `continuation` (with the result, if any) once it
  // has finished, provided `owner` is still alive then; after the owner's scope has ended nothing of the
  // continuation runs. A failure of the task skips the continuation and is reported as unobserved.
  template <typename F>
  void Then(OwnerToken owner, F continuation) &&;

  // Used by the combinators: resumes `continuation` when this task finishes.
  void SetContinuation(std::coroutine_handle<> continuation) {
    if (!_handle) throw TaskStateError("Task: a task that holds no work cannot be waited for");
    _handle.promise().continuation = continuation;
  }

  struct Awaiter {
    Handle handle;
    bool suspended = false;
    Awaiter(Handle h) : handle(h) {}
    Awaiter(Awaiter&& other) noexcept : handle(std::exchange(other.handle, {})), suspended(other.suspended) {}
    ~Awaiter() {
      // Our waiting frame is being destroyed before the awaited task finished: it must not resume us.
      if (suspended && handle && !handle.done()) handle.promise().continuation = nullptr;
    }
    bool await_ready() const noexcept { return !handle || handle.done(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
      suspended = true;
      handle.promise().continuation = awaiting;
    }
    decltype(auto) await_resume() {
      suspended = false;
      if (!handle) {
        throw TaskStateError("co_await: the awaited task holds no work (it was moved from or never started)");
      }
      auto& promise = handle.promise();
      promise.continuation = nullptr;
      if (promise.error) {
        promise.errorObserved = true;
        std::rethrow_exception(promise.error);
      }
      if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }
  };

  Awaiter operator co_await() & noexcept { return Awaiter(_handle); }
  Awaiter operator co_await() && noexcept { return Awaiter(_handle); }

 private:
  void Reset() {
    if (!_handle) return;
    auto& promise = _handle.promise();
    if (_handle.done() && promise.error && !promise.errorObserved) UnobservedFailures::Report(promise.error);
    _handle.destroy();
    _handle = {};
  }

  Handle _handle;
};

namespace detail {

template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace detail

namespace detail {

template <typename T, typename F>
Task<void> RunThen(Task<T> task, OwnerToken owner, F continuation) {
  if constexpr (std::is_void_v<T>) {
    co_await task;
    if (owner.IsAlive()) continuation();
  } else {
    auto result = co_await task;
    if (owner.IsAlive()) continuation(std::move(result));
  }
}

}  // namespace detail

template <typename T>
template <typename F>
void Task<T>::Then(OwnerToken owner, F continuation) && {
  if (!_handle) throw TaskStateError("Task::Then: the task holds no work (it was moved from or never started)");
  detail::RunThen<T, F>(std::move(*this), std::move(owner), std::move(continuation)).Forget();
}

// A task that has already finished, for code paths that have nothing to wait for.
inline Task<void> CompletedTask() { co_return; }
template <typename T>
Task<T> FromResult(T value) {
  co_return value;
}

}  // namespace engine

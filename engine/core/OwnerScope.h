#pragma once
// The lifetime of the work an owner starts. A scene object, component, view or popup carries a scope; the
// tweens, routines, subscriptions, delayed calls, task continuations and member coroutines it starts are
// bound to the scope's token, and once the scope ends none of them runs again: the scheduler that holds a
// piece of work sees the token expire and drops it, the subscriptions the scope keeps are disposed at once,
// and a member coroutine ends at its wait (docs/Lifetimes.md). Call sites capture `this` and need no weak
// handle of their own.
//
// A scope may end and begin again (a component's enabled scope ends on every deactivation); a token
// belongs to one stretch of the scope, so work started before an end never comes back with the next
// stretch.

#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A weak view of one stretch of a scope. A default-made token belongs to no scope and is always alive
// (work bound to it is unowned); a token of an ended scope is never alive.
class OwnerToken {
 public:
  OwnerToken() = default;

  bool IsOwned() const { return _owned; }
  bool IsAlive() const { return !_owned || !_alive.expired(); }
  // The lifetime for the schedulers: expired once the scope has ended; empty for an unowned token.
  const std::weak_ptr<const void>& Lifetime() const { return _alive; }

 private:
  friend class OwnerScope;
  explicit OwnerToken(std::weak_ptr<const void> alive) : _alive(std::move(alive)), _owned(true) {}

  std::weak_ptr<const void> _alive;
  bool _owned = false;
};

class OwnerScope {
 public:
  OwnerScope() = default;
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;
  ~OwnerScope() { End(); }

  // The token of the current stretch; the token of an ended scope is already dead. The first call makes
  // the scope's state, so an owner that starts nothing costs nothing.
  OwnerToken Token();
  bool IsEnded() const { return _ended; }

  // Ends the current stretch: its tokens expire and the subscriptions it keeps are disposed. Work started
  // afterwards is dropped at once, until Begin. Idempotent.
  void End() noexcept;
  // Starts a fresh stretch after End; work started from now on lives until the next End.
  void Begin() noexcept { _ended = false; }

  // Keeps a move-only resource whose destruction ends something (a subscription, a cancellation
  // registration) until the scope ends; on an ended scope it is let go of at once.
  template <typename T>
  void Keep(T resource) {
    if (_ended) return;
    KeepErased(std::make_shared<T>(std::move(resource)));
  }

  // `callable` wrapped to run only while this stretch lives; it does nothing afterwards.
  template <typename F>
  auto Bind(F callable) {
    return [token = Token(), callable = std::move(callable)](auto&&... args) mutable {
      if (token.IsAlive()) callable(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  struct State {
    std::vector<std::shared_ptr<void>> kept;
  };

  void KeepErased(std::shared_ptr<void> resource);

  std::shared_ptr<State> _state;
  bool _ended = false;
};

}  // namespace engine

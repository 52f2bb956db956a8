#pragma once
// Cooperative cancellation: a source owns the right to cancel; tokens are cheap copies that observe it.
// A linked source is cancelled when any of its parent tokens is.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancelState;
}

class CancellationRegistration;

class CancellationToken {
 public:
  // The token that is never cancelled.
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const;
  bool CanBeCanceled() const { return _state != nullptr; }
  // Throws OperationCanceledError when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs `callback` once when cancellation is requested (at once if it already was). The callback is
  // dropped when the returned registration is destroyed.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::CancelState> _state;
};

class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }
  void Dispose();

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, int id) : _state(std::move(state)), _id(id) {}
  std::weak_ptr<detail::CancelState> _state;
  int _id = 0;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // A source that is cancelled as soon as any of `parents` is (or at once, if one already is).
  static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> parents);
  static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& parents);

  CancellationToken Token() const { return CancellationToken(_state); }
  bool IsCancellationRequested() const;
  // Idempotent; runs the registered callbacks in registration order.
  void Cancel();
  // Cuts the links to parent tokens; the token handed out stays valid.
  void Dispose();

 private:
  std::shared_ptr<detail::CancelState> _state;
};

}  // namespace engine

/*
 * Implements cancellation around one CancelState, shared by a source and its tokens and only
 * weakly held by registrations. Register adds a callback to the state, Cancel sets the flag and
 * runs the list, and disposing a registration takes its entry out. A linked source is an ordinary
 * source whose state also owns registrations on its parents.
 */
#include "engine/tasks/CancellationToken.h"

#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"

namespace engine {
namespace detail {

struct CancelState {
  bool cancelled = false;
  // Starts at 1 because 0 is the id of an empty registration.
  int nextId = 1;
  std::vector<std::pair<int, std::function<void()>>> callbacks;
  std::vector<CancellationRegistration> parentLinks;
};

}  // namespace detail

bool CancellationToken::IsCancellationRequested() const { return _state && _state->cancelled; }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!_state) return {};
  // Nothing is stored in this case: the callback runs inside Register, before the caller has a
  // registration.
  if (_state->cancelled) {
    callback();
    return {};
  }
  int id = _state->nextId++;
  _state->callbacks.emplace_back(id, std::move(callback));
  return CancellationRegistration(_state, id);
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // Removes the callback this object still holds; otherwise its id would be lost and the entry
    // could no longer be removed.
    Dispose();
    _state = std::move(other._state);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (auto state = _state.lock()) {
    std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == _id; });
  }
  _state.reset();
  _id = 0;
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::initializer_list<CancellationToken> parents) {
  return CreateLinked(std::vector<CancellationToken>(parents));
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& parents) {
  CancellationTokenSource source;
  // The parent's callback holds the child weakly, so a long-lived parent does not keep a dropped
  // child's state alive.
  std::weak_ptr<detail::CancelState> weak = source._state;
  for (const auto& parent : parents) {
    if (parent.IsCancellationRequested()) {
      source.Cancel();
      break;
    }
    auto link = parent.Register([weak] {
      if (auto state = weak.lock()) {
        CancellationTokenSource relay;
        relay._state = state;
        relay.Cancel();
      }
    });
    // Destroying the registration would unregister the relay at once, so the child's state keeps
    // it.
    source._state->parentLinks.push_back(std::move(link));
  }
  return source;
}

bool CancellationTokenSource::IsCancellationRequested() const { return _state->cancelled; }

void CancellationTokenSource::Cancel() {
  if (_state->cancelled) return;
  // Set before the callbacks run, so a nested Cancel returns early and a nested Register calls
  // back immediately.
  _state->cancelled = true;
  auto keepAlive = _state;
  // Running from a local list lets callbacks dispose registrations without disturbing this loop.
  auto callbacks = std::move(_state->callbacks);
  _state->callbacks.clear();
  for (auto& entry : callbacks) entry.second();
}

void CancellationTokenSource::Dispose() { _state->parentLinks.clear(); }

}  // namespace engine

#include "engine/core/OwnerScope.h"

namespace engine {
namespace {

// The lifetime handed out by an ended scope: expired from the start, yet owned, so the schedulers drop
// the work instead of running it unowned.
const std::weak_ptr<const void>& DeadLifetime() {
  static const std::weak_ptr<const void> dead = std::make_shared<int>(0);
  return dead;
}

}  // namespace

OwnerToken OwnerScope::Token() {
  if (_ended) return OwnerToken(DeadLifetime());
  if (!_state) _state = std::make_shared<State>();
  return OwnerToken(std::weak_ptr<const void>(_state));
}

void OwnerScope::End() noexcept {
  _ended = true;
  // Let go of the state before disposing what it kept: a subscription's handler may reach back into
  // this scope while it is destroyed.
  std::shared_ptr<State> state = std::move(_state);
  state.reset();
}

void OwnerScope::KeepErased(std::shared_ptr<void> resource) {
  if (!_state) _state = std::make_shared<State>();
  _state->kept.push_back(std::move(resource));
}

}  // namespace engine

#include "engine/messaging/Subscription.h"

#include <utility>

namespace engine {

Subscription::Subscription(std::weak_ptr<ISubscriptionTarget> target, std::uint64_t id) noexcept
    : _target(std::move(target)), _id(id) {}

Subscription::~Subscription() { Dispose(); }

Subscription::Subscription(Subscription&& other) noexcept
    : _target(std::move(other._target)), _id(std::exchange(other._id, 0)) {
  other._target.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    _target = std::move(other._target);
    other._target.reset();
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void Subscription::Dispose() noexcept {
  if (_id == 0) return;
  // Clear our own state first: unsubscribing destroys the handler, and whatever it owned may reach back
  // into this object.
  const std::uint64_t id = std::exchange(_id, 0);
  std::weak_ptr<ISubscriptionTarget> target = std::move(_target);
  _target.reset();
  if (auto alive = target.lock()) alive->Unsubscribe(id);
}

}  // namespace engine

#include "engine/messaging/SubscriptionGroup.h"

#include <utility>

namespace engine {

SubscriptionGroup& SubscriptionGroup::operator=(SubscriptionGroup&& other) noexcept {
  if (this != &other) {
    Clear();
    _members = std::move(other._members);
    other._members.clear();
    _disposed = other._disposed;
  }
  return *this;
}

void SubscriptionGroup::Add(Subscription subscription) {
  if (_disposed) {
    subscription.Dispose();
    return;
  }
  _members.push_back(std::move(subscription));
}

void SubscriptionGroup::Clear() noexcept {
  // Take the members out first: a disposed handler's captures may add to or clear this group again.
  std::vector<Subscription> members = std::move(_members);
  _members.clear();
  for (auto& member : members) member.Dispose();
}

void SubscriptionGroup::Dispose() noexcept {
  _disposed = true;
  Clear();
}

}  // namespace engine

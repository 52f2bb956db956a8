#pragma once
// Several subscriptions owned together, so an object can drop all of its registrations in one call.

#include <cstddef>
#include <vector>

#include "engine/messaging/Subscription.h"

namespace engine {

class SubscriptionGroup {
 public:
  SubscriptionGroup() = default;
  // Disposes every member.
  ~SubscriptionGroup() { Dispose(); }
  SubscriptionGroup(SubscriptionGroup&&) noexcept = default;
  SubscriptionGroup& operator=(SubscriptionGroup&& other) noexcept;
  SubscriptionGroup(const SubscriptionGroup&) = delete;
  SubscriptionGroup& operator=(const SubscriptionGroup&) = delete;

  // Keeps subscription until Clear or Dispose; once the group is disposed it is disposed at once.
  void Add(Subscription subscription);
  // Disposes every member; the group stays usable.
  void Clear() noexcept;
  // Disposes every member, and every one added later.
  void Dispose() noexcept;
  bool IsDisposed() const noexcept { return _disposed; }
  std::size_t Count() const noexcept { return _members.size(); }

 private:
  std::vector<Subscription> _members;
  bool _disposed = false;
};

}  // namespace engine

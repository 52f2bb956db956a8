#pragma once
// The handle a subscriber keeps: while it lives the handler stays registered; destroying or disposing it
// removes the handler.

#include <cstdint>
#include <memory>

namespace engine {

// What a Subscription calls back into: the publisher's side of a registration.
class ISubscriptionTarget {
 public:
  virtual ~ISubscriptionTarget() = default;
  // Removes the handler registered under id; an unknown or already removed id is ignored.
  virtual void Unsubscribe(std::uint64_t id) noexcept = 0;
};

// Move-only. Holds only a weak handle to the publisher, so it may outlive it: disposing after the
// publisher is gone does nothing.
class [[nodiscard]] Subscription {
 public:
  Subscription() noexcept = default;
  // For publishers: the registration id within target.
  Subscription(std::weak_ptr<ISubscriptionTarget> target, std::uint64_t id) noexcept;
  ~Subscription();

  Subscription(Subscription&& other) noexcept;
  // Disposes the subscription held so far, then takes over other's.
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Removes the handler now. Idempotent.
  void Dispose() noexcept;
  // True when default-constructed, moved from or disposed.
  bool IsEmpty() const noexcept { return _id == 0; }

 private:
  std::weak_ptr<ISubscriptionTarget> _target;
  std::uint64_t _id = 0;
};

}  // namespace engine

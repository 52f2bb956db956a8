#pragma once
// A list of handlers called in subscription order on every Publish: the building block of the message
// hub, the routers, observable values and UI events.
//
// Three faces of one thing: SignalSink is what a subscriber sees (subscribe, count); Signal is a sink that
// anyone holding it may publish, for a class's private members; OwnedSignal<Owner> is the public field of
// a class, which everyone may subscribe to and only Owner may publish.
//
// Delivery is re-entrant. During a delivery a handler may unsubscribe itself or others (removed handlers
// are skipped and destroyed once the outermost delivery ends), subscribe new handlers (first called by
// the next delivery), publish again, clear the signal or even destroy it. Publishing does not allocate:
// it walks the handlers by index up to the count taken when it started.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/OwnerScope.h"
#include "engine/messaging/Subscription.h"

namespace engine {

template <class... Args>
class SignalSink {
 public:
  using Handler = std::function<void(Args...)>;

  SignalSink(const SignalSink&) = delete;
  SignalSink& operator=(const SignalSink&) = delete;

  // Throws ArgumentError for an empty handler, which would otherwise fail only when published to.
  Subscription Subscribe(Handler handler) {
    if (!handler) throw ArgumentError("Signal::Subscribe: the handler is empty", "handler");
    if (!_state) _state = std::make_shared<State>();
    const std::uint64_t id = _state->Add(std::move(handler));
    return Subscription(std::weak_ptr<ISubscriptionTarget>(_state), id);
  }

  // Subscribes for as long as `owner` lives: the scope keeps the subscription and ends it with itself.
  void Subscribe(OwnerScope& owner, Handler handler) { owner.Keep(Subscribe(std::move(handler))); }

  std::size_t SubscriberCount() const noexcept { return _state ? _state->liveCount : 0; }

 protected:
  SignalSink() = default;
  ~SignalSink() { Release(); }
  SignalSink(SignalSink&& other) noexcept : _state(std::move(other._state)) {}
  SignalSink& operator=(SignalSink&& other) noexcept {
    if (this != &other) {
      Release();
      _state = std::move(other._state);
    }
    return *this;
  }

  // Calls every handler in subscription order. An exception from a handler propagates to the caller
  // and skips the remaining handlers; the signal stays usable.
  void Publish(Args... args) {
    State* state = _state.get();
    if (state == nullptr || state->slots.empty()) return;
    // Handlers subscribed during this delivery sit past count; removed ones stay in place, marked dead,
    // until the outermost delivery ends, so indices stay valid throughout.
    const std::size_t count = state->slots.size();
    DeliveryScope scope(*state);
    for (std::size_t i = 0; i < count; ++i) {
      Slot& slot = *state->slots[i];
      if (slot.alive) slot.handler(args...);
    }
  }

  // Subscribes handler and calls it at once with args, as a delivery to it alone: whatever it does to
  // the signal meanwhile is as safe as during Publish. If that call throws, the handler is unsubscribed.
  Subscription SubscribeAndCall(Handler handler, Args... args) {
    Subscription subscription = Subscribe(std::move(handler));
    State* state = _state.get();
    Slot& slot = *state->slots.back();
    DeliveryScope scope(*state);
    slot.handler(args...);
    return subscription;
  }

  // Removes every handler; their subscriptions become inert.
  void Clear() noexcept {
    if (_state) _state->RemoveAll();
  }

 private:
  struct Slot {
    std::uint64_t id;
    bool alive;
    Handler handler;
  };

  // Owned by the Signal alone and reached weakly by its subscriptions. A delivery in progress keeps
  // walking it even if a handler destroys the Signal (see Release).
  class State final : public ISubscriptionTarget {
   public:
    // Each slot is its own allocation so a running handler never moves when the vector grows.
    std::vector<std::unique_ptr<Slot>> slots;
    std::uint64_t nextId = 1;
    std::size_t liveCount = 0;
    int depth = 0;
    bool hasDead = false;
    // Set when the owning Signal went away mid-delivery; released when that delivery ends.
    std::shared_ptr<State> orphanedSelf;

    std::uint64_t Add(Handler handler) {
      const std::uint64_t id = nextId;
      slots.push_back(std::make_unique<Slot>(Slot{id, true, std::move(handler)}));
      ++nextId;
      ++liveCount;
      return id;
    }

    void Unsubscribe(std::uint64_t id) noexcept override {
      // Ids grow with every subscription and slots keep subscription order, so slots are sorted by id.
      std::size_t low = 0, high = slots.size();
      while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (slots[middle]->id < id) {
          low = middle + 1;
        } else {
          high = middle;
        }
      }
      if (low == slots.size() || slots[low]->id != id || !slots[low]->alive) return;
      slots[low]->alive = false;
      --liveCount;
      if (depth > 0) {
        hasDead = true;
        return;
      }
      // Erase before destroying: the handler's captures may reach back into this signal.
      std::unique_ptr<Slot> removed = std::move(slots[low]);
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(low));
    }

    void RemoveAll() noexcept {
      if (depth > 0) {
        for (auto& slot : slots) slot->alive = false;
        hasDead = !slots.empty();
        liveCount = 0;
        return;
      }
      std::vector<std::unique_ptr<Slot>> removed = std::move(slots);
      slots.clear();
      liveCount = 0;
    }

    void Compact() noexcept {
      hasDead = false;
      std::vector<std::unique_ptr<Slot>> removed;
      std::size_t write = 0;
      for (std::size_t read = 0; read < slots.size(); ++read) {
        if (slots[read]->alive) {
          if (write != read) slots[write] = std::move(slots[read]);
          ++write;
        } else {
          removed.push_back(std::move(slots[read]));
        }
      }
      slots.resize(write);
      // removed is destroyed here, after slots is consistent again.
    }
  };

  // Restores the delivery depth however the delivery ends, and tidies up after the outermost one.
  class DeliveryScope {
   public:
    explicit DeliveryScope(State& state) noexcept : _state(state) { ++_state.depth; }
    ~DeliveryScope() {
      if (--_state.depth > 0) return;
      if (_state.orphanedSelf) {
        // The Signal is gone; this releases the last owner and destroys the state.
        std::shared_ptr<State> last = std::move(_state.orphanedSelf);
        return;
      }
      if (_state.hasDead) _state.Compact();
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

   private:
    State& _state;
  };

  void Release() noexcept {
    if (!_state) return;
    if (_state->depth > 0) {
      // A handler is destroying or replacing this signal mid-delivery: stop the delivery and let it
      // finish with the state it is walking.
      _state->RemoveAll();
      State* state = _state.get();
      state->orphanedSelf = std::move(_state);
      return;
    }
    _state.reset();
  }

  std::shared_ptr<State> _state;
};

// A signal whose holder publishes: keep it private, or hand out its sink.
template <class... Args>
class Signal : public SignalSink<Args...> {
 public:
  Signal() = default;
  using SignalSink<Args...>::Publish;
  using SignalSink<Args...>::SubscribeAndCall;
  using SignalSink<Args...>::Clear;
};

// A public signal field of Owner: anyone subscribes, only Owner publishes or clears it.
template <class Owner, class... Args>
class OwnedSignal : public SignalSink<Args...> {
 public:
  OwnedSignal() = default;

 private:
  friend Owner;
  using SignalSink<Args...>::Publish;
  using SignalSink<Args...>::SubscribeAndCall;
  using SignalSink<Args...>::Clear;
};

}  // namespace engine

#pragma once
// A value that tells its subscribers when it changes, for state that UI and services both watch.

#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"

namespace engine {

template <class T>
class ObservableValue {
 public:
  using Handler = std::function<void(const T&)>;

  ObservableValue() = default;
  explicit ObservableValue(T initial) : _value(std::move(initial)) {}
  ObservableValue(ObservableValue&&) = default;
  ObservableValue& operator=(ObservableValue&&) = default;
  ObservableValue(const ObservableValue&) = delete;
  ObservableValue& operator=(const ObservableValue&) = delete;

  const T& Value() const noexcept { return _value; }

  // Notifies only when value differs (operator==) from the current one.
  void SetValue(T value) requires std::equality_comparable<T> {
    if (_value == value) return;
    SetValueAndForceNotify(std::move(value));
  }

  // Notifies even when value equals the current one.
  void SetValueAndForceNotify(T value) {
    _value = std::move(value);
    // Handlers get the stored value itself, so one that sets a new value makes the handlers after it
    // see that newer value rather than a stale copy.
    _changed.Publish(_value);
  }

  // Calls handler with the current value at once, then on every change.
  Subscription Subscribe(Handler handler) { return _changed.SubscribeAndCall(std::move(handler), _value); }

  std::size_t SubscriberCount() const noexcept { return _changed.SubscriberCount(); }

 private:
  T _value{};
  Signal<const T&> _changed;
};

}  // namespace engine

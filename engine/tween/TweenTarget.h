#pragma once
// What a tween animates, as far as the tween engine cares: an identity to kill its tweens by, and, when
// the target's lifetime is known, a weak handle so the tween ends quietly once the target is gone.

#include <memory>
#include <type_traits>

namespace engine {

class Component;
class SceneObject;

// The identity of a target: the address of the whole object, so a component reached through any of its
// base classes gives the same key.
class TargetKey {
 public:
  TargetKey() = default;
  template <typename T>
  TargetKey(const T* object) : _address(Canonical(object)) {}  // NOLINT: implicit on purpose
  template <typename T>
  TargetKey(const std::shared_ptr<T>& object) : _address(Canonical(object.get())) {}  // NOLINT
  template <typename T>
  TargetKey(const std::weak_ptr<T>& object) : TargetKey(object.lock()) {}  // NOLINT

  const void* Address() const { return _address; }
  bool IsEmpty() const { return _address == nullptr; }
  friend bool operator==(const TargetKey&, const TargetKey&) = default;

  template <typename T>
  static const void* Canonical(const T* object) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<const void*>(object);
    } else {
      return static_cast<const void*>(object);
    }
  }

 private:
  const void* _address = nullptr;
};

class TweenTarget {
 public:
  TweenTarget() = default;

  // A target whose lifetime the tween follows.
  template <typename T>
  static TweenTarget Of(const std::shared_ptr<T>& object) {
    TweenTarget target;
    target._key = TargetKey(object);
    target._alive = std::shared_ptr<const void>(object, TargetKey::Canonical(object.get()));
    target._followsLifetime = object != nullptr;
    return target;
  }
  template <typename T>
  static TweenTarget Of(const std::weak_ptr<T>& object) {
    return Of(object.lock());
  }
  static TweenTarget Of(SceneObject& object);
  static TweenTarget Of(Component& component);

  // A target known only by identity (its lifetime is the caller's business).
  static TweenTarget Identity(TargetKey key) {
    TweenTarget target;
    target._key = key;
    return target;
  }

  const TargetKey& Key() const { return _key; }
  bool IsEmpty() const { return _key.IsEmpty(); }
  // True once a target whose lifetime is followed has been freed.
  bool IsGone() const { return _followsLifetime && _alive.expired(); }

 private:
  TargetKey _key;
  std::weak_ptr<const void> _alive;
  bool _followsLifetime = false;
};

}  // namespace engine

#pragma once
// The services of one engine, one object per type: made on first use, kept for the engine's life and
// destroyed with it, newest first, so a service may use any service that was made before it (and so
// reached it first) while it is destroyed. A type whose constructor takes an Engine& gets its engine; one
// that needs other arguments is made by Emplace before its first use.
//
// Lookup is an index into a table by a number given to each type once per process, so resolving a
// service in a frame costs no hashing and no allocation.

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"

namespace engine {

class Engine;

class SubsystemRegistry {
 public:
  explicit SubsystemRegistry(Engine& engine) : _engine(engine) {}
  SubsystemRegistry(const SubsystemRegistry&) = delete;
  SubsystemRegistry& operator=(const SubsystemRegistry&) = delete;
  ~SubsystemRegistry() { DestroyAll(); }

  // The engine's T, made now if this is the first use.
  template <typename T>
  T& Get() {
    if (T* found = TryGet<T>()) return *found;
    return Create<T>();
  }

  // The engine's T if it was made, without making it.
  template <typename T>
  T* TryGet() const noexcept {
    const std::size_t index = TypeIndex<T>();
    return index < _byType.size() ? static_cast<T*>(_byType[index]) : nullptr;
  }

  // Makes T from `args` (instead of its default). Throws InvalidOperationError if T exists already.
  template <typename T, typename... Args>
  T& Emplace(Args&&... args) {
    if (TryGet<T>() != nullptr) {
      throw InvalidOperationError("SubsystemRegistry: '" + TypeName<T>() + "' exists already");
    }
    return Insert<T>(std::make_unique<T>(std::forward<Args>(args)...));
  }

  std::size_t Count() const noexcept { return _order.size(); }

  // Destroys every service, newest first. A service that a destructor asks for again is made again and
  // destroyed in turn, so nothing outlives this call.
  void DestroyAll() noexcept {
    while (!_order.empty()) {
      Entry entry = std::move(_order.back());
      _order.pop_back();
      _byType[entry.typeIndex] = nullptr;
      entry.destroy(entry.object);
    }
  }

 private:
  struct Entry {
    std::size_t typeIndex;
    void* object;
    void (*destroy)(void*) noexcept;
  };

  static std::size_t NextTypeIndex() noexcept {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
  }

  template <typename T>
  static std::size_t TypeIndex() noexcept {
    static const std::size_t index = NextTypeIndex();
    return index;
  }

  template <typename T>
  T& Create() {
    if constexpr (std::is_constructible_v<T, Engine&>) {
      return Insert<T>(std::make_unique<T>(_engine));
    } else if constexpr (std::is_default_constructible_v<T>) {
      return Insert<T>(std::make_unique<T>());
    } else {
      throw InvalidOperationError("SubsystemRegistry: '" + TypeName<T>() + "' needs Emplace before its first use");
    }
  }

  template <typename T>
  T& Insert(std::unique_ptr<T> object) {
    const std::size_t index = TypeIndex<T>();
    if (index >= _byType.size()) _byType.resize(index + 1, nullptr);
    T* raw = object.release();
    _byType[index] = raw;
    _order.push_back({index, raw, [](void* pointer) noexcept { delete static_cast<T*>(pointer); }});
    return *raw;
  }

  Engine& _engine;
  std::vector<void*> _byType;
  std::vector<Entry> _order;
};

}  // namespace engine

#pragma once
// The process-wide registry of long-lived services, keyed by the type argument given at registration
// (never by the object's run-time type): a service registered under an interface is resolved by it.

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"

namespace quelmar {

class ServiceLocator {
 public:
  static ServiceLocator& Instance() {
    static ServiceLocator instance;
    return instance;
  }

  // Stores `service` under T, replacing any earlier entry of T without a word.
  template <typename T>
  void Register(std::shared_ptr<T> service) {
    _serviceCache[std::type_index(typeid(T))] = std::move(service);
  }

  // The service registered under T. Throws InvalidOperationError "Type 'T' has not been registered."
  template <typename T>
  T& Resolve() const {
    return *ResolveShared<T>();
  }

  template <typename T>
  std::shared_ptr<T> ResolveShared() const {
    auto it = _serviceCache.find(std::type_index(typeid(T)));
    if (it == _serviceCache.end()) {
      throw engine::InvalidOperationError("Type '" + engine::TypeName<T>() + "' has not been registered.");
    }
    return std::any_cast<std::shared_ptr<T>>(it->second);
  }

  template <typename T>
  bool IsRegistered() const {
    return _serviceCache.count(std::type_index(typeid(T))) != 0;
  }

  // Empties the registry. The app never does; tests start each case from an empty registry.
  void ClearForTests() { _serviceCache.clear(); }

 private:
  ServiceLocator() = default;
  std::unordered_map<std::type_index, std::any> _serviceCache;
};

}  // namespace quelmar

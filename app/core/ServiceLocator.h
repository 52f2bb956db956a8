#pragma once
// The registry of the app's long-lived services, keyed by the type argument given at registration (never
// by the object's run-time type): a service registered under an interface is resolved by it. There is one
// per running app, never cleared: Instance() is the current engine's, so a new engine (each test makes
// one) starts with an empty registry.

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"
#include "engine/loop/Engine.h"

namespace quelmar {

class ServiceLocator {
 public:
  static ServiceLocator& Instance() { return engine::Engine::Current().Subsystem<ServiceLocator>(); }

  ServiceLocator() = default;
  ServiceLocator(const ServiceLocator&) = delete;
  ServiceLocator& operator=(const ServiceLocator&) = delete;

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

 private:
  std::unordered_map<std::type_index, std::any> _serviceCache;
};

}  // namespace quelmar

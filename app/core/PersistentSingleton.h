#pragma once
// Base of the components that must exist once per engine and survive scene loads. The first one created becomes the
// instance and is kept across loads; any later copy destroys its own scene object (at the end of the
// frame) — but its creation step still runs to the end, as the derived class wrote it.

#include <memory>

#include "engine/core/TypeName.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

template <typename T>
class PersistentSingleton : public engine::Component {
 public:
  // The adopted instance; adopts one found in the loaded scenes, or creates one on a new object.
  static T& Instance() {
    if (T* existing = TryInstance()) return *existing;
    if (T* found = engine::Engine::Current().Scenes().template FindObjectOfType<T>(true)) {
      Adopt(*found);
      return *found;
    }
    engine::SceneObject& object = engine::SceneObject::Create(engine::TypeName<T>());
    return object.template AddComponent<T>();  // its creation step adopts it
  }

  // The adopted instance if there is a live one, without creating anything.
  static T* TryInstance() {
    engine::Engine* current = engine::Engine::TryCurrent();
    const InstanceSlot* slot = current != nullptr ? current->TrySubsystem<InstanceSlot>() : nullptr;
    if (slot == nullptr) return nullptr;
    auto instance = slot->instance.lock();
    return (instance && !instance->IsDestroyed()) ? instance.get() : nullptr;
  }

  bool IsAdoptedInstance() const { return TryInstance() == this; }

 protected:
  // Runs after the single-instance step, on every copy (adopted or not).
  virtual void OnSingletonCreated() {}

  void OnCreated() final {
    T* adopted = TryInstance();
    if (adopted == nullptr) {
      Adopt(static_cast<T&>(*this));
    } else if (adopted != this) {
      Object().Destroy();
    }
    OnSingletonCreated();
  }

 private:
  // Each engine adopts its own instance: a second engine never sees the first one's.
  struct InstanceSlot {
    std::weak_ptr<T> instance;
  };

  static void Adopt(T& instance) {
    instance.GetEngine().template Subsystem<InstanceSlot>().instance = engine::WeakRef(instance);
    instance.Object().MarkSurviveSceneLoads();
  }
};

}  // namespace quelmar

#pragma once
// The base of the item controllers (a gun, a bomb): the component on an item visual that a game view
// finds after spawning the visual and hands the opening record to. It knows whether the item is playing
// and whether it is enabled; the item kinds add what they do.

#include <memory>

#include "app/modes/common/SoundConfig.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Task.h"

namespace quelmar {

class ToyController : public engine::Component {
 public:
  // World height at which a derived controller's Init places the visual.
  float posYBegin = 0.0f;

  bool OnPlaying() const { return _onPlaying; }
  bool IsActive() const { return _active; }
  const quelmar::SoundConfig& GetSoundConfig() const { return _soundConfig; }
  std::weak_ptr<engine::SceneObject> FlashFxGameObject() const { return flashFxGameObject; }

  // Stores the record; derived controllers call this first, then set themselves up.
  virtual void Init(const quelmar::SoundConfig& soundConfig);
  // The base marks the item as playing and completes at once.
  virtual engine::Task<void> Play();
  virtual void SetFlashFxGameobject(engine::SceneObject* obj);
  // The base marks the item as not playing and completes at once.
  virtual engine::Task<void> Stop();
  virtual void ResetPosition() {}

 protected:
  // Derived controllers hook in here: `_active` has already changed when they run.
  virtual void OnToyEnabled() {}
  virtual void OnToyDisabled() {}

  void OnEnabled() final;
  void OnDisabled() final;

  bool _onPlaying = false;
  std::weak_ptr<engine::SceneObject> flashFxGameObject;
  quelmar::SoundConfig _soundConfig;
  bool _active = false;
  // A derived controller's periodic routine.
  engine::RoutineHandle _timeCounterHandle;
};

}  // namespace quelmar

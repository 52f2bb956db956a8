#pragma once
// Gives a control its click sound: when the component first wakes, and only if playClickSound is on and a
// sound is set, every pointer-up of the button or toggle on the same object plays the sound once in the
// UI group. Without such a control there nothing is registered. The clip loads with the UI's shared group; a pointer-up
// before it has arrived is silent.

#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/assets/SoundClip.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace quelmar {

class ButtonClickSound : public engine::Component {
 public:
  engine::AssetReference sound;
  bool playClickSound = true;

  bool IsRegistered() const { return !_pointerUp.IsEmpty(); }
  bool IsLoaded() const { return _clip != nullptr; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  // The clip, or null when it could not be loaded (the loader has logged why).
  static engine::Task<std::shared_ptr<engine::SoundClip>> Load(engine::AssetReference clip);
  void Play() const;

  std::shared_ptr<engine::SoundClip> _clip;
  engine::Subscription _pointerUp;
};

}  // namespace quelmar

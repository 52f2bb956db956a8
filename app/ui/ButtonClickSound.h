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
  bool IsLoaded() const { return _clip->clip != nullptr; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  struct Slot {
    std::shared_ptr<engine::SoundClip> clip;
  };
  // Writes into the slot only if this component is still there when the load completes.
  static engine::Task<void> LoadInto(engine::AssetReference clip, std::weak_ptr<Slot> slot);
  void Play() const;

  std::shared_ptr<Slot> _clip = std::make_shared<Slot>();
  engine::Subscription _pointerUp;
};

}  // namespace quelmar

#pragma once
// The broken-screen overlay: shown by the scene (an effect activates it), it removes itself 2 seconds
// later by going back to its object pool. Each enabling starts a fresh 2-second countdown; disabling it
// earlier stops the countdown.

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"

namespace engine {
class ObjectPool;
}

namespace quelmar {

class BrokenScreenView : public engine::Component {
 public:
  static constexpr double LIFETIME_SECONDS = 2.0;

  // The pool that lent the overlay, set by whatever spawned it; without one the overlay only deactivates.
  engine::ObjectPool* pool = nullptr;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine TimeOff();
  void ReturnToPool();

  engine::RoutineScheduler* _timing = nullptr;
  engine::RoutineHandle _timeOffObj;
};

}  // namespace quelmar

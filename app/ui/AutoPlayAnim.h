#pragma once
// Starts a skeletal animation from its rest pose each time its object wakes: "idle" at once, then "play"
// two frames later, both once. The two frames let the rig settle into the idle pose first. The player
// has a single track, the one the animations are set on.

#include <memory>

#include "engine/media/SkeletalAnimation.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace quelmar {

class AutoPlayAnim : public engine::Component {
 public:
  static constexpr int FRAMES_BEFORE_PLAY = 2;

  std::weak_ptr<engine::SkeletalAnimation> skeletonAnimation;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Task<void> PlayAfterIdle();

  // Owned here: disabling or destroying the component abandons a "play" still to come.
  engine::Task<void> _pending;
};

}  // namespace quelmar

/*
 * Plays the idle pose on enabling and keeps the delayed follow-up in _pending, which disabling
 * empties.
 */
#include "app/ui/AutoPlayAnim.h"

#include "engine/tasks/Waits.h"

namespace quelmar {

void AutoPlayAnim::OnEnabled() {
  auto player = skeletonAnimation.lock();
  if (!player) return;
  player->Play("idle", false);
  _pending = PlayAfterIdle();
}

void AutoPlayAnim::OnDisabled() { _pending = {}; }

engine::Task<void> AutoPlayAnim::PlayAfterIdle() {
  co_await engine::DelayFrames(FRAMES_BEFORE_PLAY);
  // The player is locked again because it may have gone during the wait.
  if (auto player = skeletonAnimation.lock()) player->Play("play", false);
}

}  // namespace quelmar

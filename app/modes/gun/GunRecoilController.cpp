/*
 * Plays one shot's sound, visual hit and kick, then brings the object back to the pose captured at
 * creation. Each new shot first cancels the previous one's pending hit and tweens, so shots do not
 * add up and drift away from that pose.
 */
#include "app/modes/gun/GunRecoilController.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace quelmar {
namespace {

void RunVisualHit(const std::function<void()>& onVisualHit) {
  if (!onVisualHit) return;
  // A failing flare or bridge call must not stop the recoil.
  try {
    onVisualHit();
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("[GunRecoilController] The visual hit failed: ") + error.what());
  } catch (...) {
    engine::Log::Warning("[GunRecoilController] The visual hit failed");
  }
}

}  // namespace

void GunRecoilController::OnCreated() { CaptureRestPose(); }

// Both ways back end at this pose, so it must be taken while the object is at rest, not during a
// recoil.
void GunRecoilController::CaptureRestPose() {
  const engine::Transform& transform = Object().GetTransform();
  _originalPosition = transform.localPosition;
  _originalRotation = transform.localEulerAngles;
}

void GunRecoilController::SetFireSound(std::shared_ptr<const engine::SoundClip> fireSound) {
  _fireSound = std::move(fireSound);
}

void GunRecoilController::CancelDelayedVisualHit() {
  if (_delayedMuzzleFxTween.IsValid()) _delayedMuzzleFxTween.Kill(engine::KillMode::Stop);
  _delayedMuzzleFxTween = {};
}

// A shot fired before the previous one's delayed hit replaces it, and that earlier hit never runs.
void GunRecoilController::PlayRecoilOnce(const std::function<void()>& onVisualHit, float muzzleFlashDelay01) {
  CancelDelayedVisualHit();
  engine::SceneObject& object = Object();
  engine::Tween::Kill(&object, engine::KillMode::Stop);

  if (_fireSound) engine::SoundManager::Instance().PlayOneShot(_fireSound);

  // The delay is a share of the punch: with a 0.2 s punch, 0.5 gives 0.1 s, and 3 is capped at 1
  // and gives 0.2 s. Zero or less runs the hit immediately.
  const double delay =
      muzzleFlashDelay01 > 0.0f ? static_cast<double>(std::min(muzzleFlashDelay01, 1.0f)) * punchDuration : 0.0;
  if (delay > 0.0) {
    _delayedMuzzleFxTween = engine::Tween::DelayedCall(delay, [this, onVisualHit] {
      // Cleared before the action runs, so a shot started from inside it finds no pending call to
      // cancel.
      _delayedMuzzleFxTween = {};
      RunVisualHit(onVisualHit);
    });
    _delayedMuzzleFxTween.SetUpdate(engine::TweenUpdate::Unscaled).SetTarget(*this).Owned(*this);
  } else {
    RunVisualHit(onVisualHit);
  }

  engine::Tween::PunchPosition(object, recoilPosition, punchDuration, punchVibrato, punchElasticity);
  engine::Tween::PunchRotation(object, recoilRotation, punchDuration, punchVibrato, punchElasticity);
  // The return waits out the punch, so the two do not move the object at the same time.
  engine::Tween::Sequence()
      .AppendInterval(punchDuration)
      .Append(engine::Tween::Move(object, _originalPosition, returnDuration).SetEase(returnEase))
      .Append(engine::Tween::Rotate(object, _originalRotation, returnDuration).SetEase(returnEase))
      .SetTarget(object);
}

// Also drops a hit still waiting, so no flare appears after the gun has been put back.
void GunRecoilController::ReturnToIdle() {
  CancelDelayedVisualHit();
  engine::SceneObject& object = Object();
  engine::Tween::Move(object, _originalPosition, returnDuration).SetEase(returnEase);
  engine::Tween::Rotate(object, _originalRotation, returnDuration).SetEase(returnEase);
}

}  // namespace quelmar

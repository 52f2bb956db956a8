#pragma once
// The kick of one shot on a gun visual: the fire sound, a position and rotation punch, the visual hit
// (flare, vibration, torch) at once or part-way through the punch, and the eased return to the rest pose.

#include <functional>
#include <memory>

#include "engine/assets/SoundClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace quelmar {

class GunRecoilController : public engine::Component {
 public:
  // Local position punch of one shot, in world units.
  engine::Vec3 recoilPosition{0.0f, 0.0f, -0.15f};
  // Local rotation punch of one shot, Euler degrees.
  engine::Vec3 recoilRotation{5.0f, 2.0f, 1.0f};
  int punchVibrato = 10;
  float punchElasticity = 0.5f;
  float punchDuration = 0.1f;
  float returnDuration = 0.2f;
  engine::Ease returnEase = engine::Ease::OutBack;

  void CaptureRestPose();
  void SetFireSound(std::shared_ptr<const engine::SoundClip> fireSound);
  // One shot: sound, punch and return. `onVisualHit` runs at once when `muzzleFlashDelay01` is 0 or less,
  // else after that fraction (at most 1) of the punch, on real time; an exception it throws is dropped.
  void PlayRecoilOnce(const std::function<void()>& onVisualHit, float muzzleFlashDelay01);
  // Eases back to the rest pose; a pending delayed visual hit is dropped.
  void ReturnToIdle();

  bool HasPendingVisualHit() const { return _delayedMuzzleFxTween.IsActive(); }
  const std::shared_ptr<const engine::SoundClip>& FireSound() const { return _fireSound; }
  engine::Vec3 OriginalPosition() const { return _originalPosition; }
  engine::Vec3 OriginalRotation() const { return _originalRotation; }

 protected:
  void OnCreated() override;

 private:
  void CancelDelayedVisualHit();

  engine::Vec3 _originalPosition{};
  // The engine is two-dimensional and keeps Euler angles; the rest rotation is kept the same way.
  engine::Vec3 _originalRotation{};
  std::shared_ptr<const engine::SoundClip> _fireSound;
  engine::TweenHandle _delayedMuzzleFxTween;
};

}  // namespace quelmar

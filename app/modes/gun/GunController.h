#pragma once
// The controller on the root of a gun visual: the magazine, the fire mode, automatic fire, the burst, the
// reload and each shot's effects (recoil and sound through GunRecoilController; at the visual hit the
// muzzle flare, a 50 ms vibration with a haptic pattern, and a torch pulse). The gun view listens to its
// four events.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/modes/common/ToyController.h"
#include "app/modes/gun/FireMode.h"
#include "app/modes/gun/GunRecoilController.h"
#include "app/modes/gun/GunType.h"
#include "engine/assets/SceneTemplate.h"
#include "engine/assets/SoundClip.h"
#include "engine/messaging/Signal.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Math.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

class GunController : public ToyController {
 public:
  struct FxInstance {
    std::weak_ptr<engine::SceneObject> Instance;
    float LifeTime = 0.0f;
  };

  static constexpr const char* FLARE_TEMPLATE_ADDRESS = "Assets/Prefabs/GunViews/Gun_Flares.prefab";
  static constexpr float GUN_POS_Y_BEGIN = -0.5f;
  static constexpr float GUN_PUNCH_DURATION = 0.125f;
  static constexpr float FLARE_LIFETIME_SECONDS = 1.0f;
  static constexpr std::int64_t SHOT_VIBRATION_MS = 50;
  // The haptic pattern of a shot, played beside the bridge's vibration.
  static constexpr float SHOT_HAPTIC_AMPLITUDE = 1.0f;
  static constexpr float SHOT_HAPTIC_FREQUENCY = 0.6f;  // 0..1, low to high buzz

  // Set in the gun's template.
  std::weak_ptr<GunRecoilController> gunRecoilController;
  std::weak_ptr<engine::SceneObject> flashFxPosition;
  GunType gunType = GunType::PISTOL;
  std::int32_t fireRate = 1;
  std::int32_t maxAmmo = 12;
  float burstDelay = 0.1f;
  float _reloadDuration = 1.5f;

  engine::OwnedSignal<GunController, int, int> OnAmmoChanged;
  engine::OwnedSignal<GunController> OnOutOfAmmo;
  engine::OwnedSignal<GunController> OnReloadStarted;
  engine::OwnedSignal<GunController> OnReloadComplete;
  // At each shot's visual hit (the flare, the vibration and the torch), after the shot's sound has started.
  engine::OwnedSignal<GunController> OnShotHit;

  void Init(const SoundConfig& soundConfig) override;
  engine::Task<void> Play() override;
  // The automatic-fire step, each frame while the trigger is held.
  void OnUpdate(float dt);
  void RestartAutoHoldCooldown() { _currentDelay = _autoFireDelay; }
  void SetFireMode(FireMode mode) { _currentFireMode = mode; }
  engine::Task<void> Reload();
  void ResetPosition() override;

  // Lends an effect object from the pool under `parent`, handed back after `lifeTimeSeconds` by the sweep.
  // Null before the flare template has arrived.
  engine::SceneObject* SpawnPooledFx(engine::SceneObject* parent, float lifeTimeSeconds);

  std::int32_t CurrentAmmo() const { return _currentAmmo; }
  std::int32_t MaxAmmo() const { return maxAmmo; }
  bool IsReloading() const { return _isReloading; }
  bool IsFiring() const { return _isFiring; }
  FireMode CurrentFireMode() const { return _currentFireMode; }
  float AutoFireDelay() const { return _autoFireDelay; }
  float CurrentDelay() const { return _currentDelay; }
  engine::Vec3 BeginTransform() const { return beginTransform; }
  bool HasFlareTemplate() const { return _flareTemplate != nullptr; }
  bool HasFireSound() const { return _gunFireAudioClip != nullptr; }
  std::size_t FxInstanceCount() const { return _fxInstances.size(); }

  // True for the items whose burst flares show half-way through the punch (0, 4, 5 and 8).
  static bool IsBurstStaggeredMuzzleRealityGun(int gunIdZeroBased);
  // Seconds between automatic shots of a kind; a kind outside the five uses 1 / max(fireRate, 1).
  static float AutoFireIntervalOf(GunType type, std::int32_t fireRate);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  engine::Routine BurstRoutine();
  engine::Routine ReloadRoutine();
  engine::Routine EffectSweep();
  engine::Task<void> PrepareEffects(int id);
  void FireOnce(float muzzleFlashDelay01);
  void OnVisualHit();

  engine::Vec3 beginTransform{};
  FireMode _currentFireMode = FireMode::Shake;
  std::int32_t _burstCount = 4;
  bool _isFiring = false;
  float _autoFireDelay = 0.3f;
  float _currentDelay = 0.0f;
  std::int32_t _currentAmmo = 0;
  bool _isReloading = false;
  float _timeBetween2TimeUpdate = 0.05f;
  std::vector<FxInstance> _fxInstances;
  std::optional<engine::ObjectPool> _fxPool;
  std::shared_ptr<const engine::SceneTemplate> _flareTemplate;
  std::shared_ptr<const engine::SoundClip> _gunFireAudioClip;
  // Built once: every shot hands the same action to the recoil, so a shot makes no new closure.
  std::function<void()> _visualHitAction;
  engine::RoutineHandle _burstHandle;
  engine::RoutineHandle _reloadHandle;
};

}  // namespace quelmar

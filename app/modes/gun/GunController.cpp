/*
 * Turns trigger pulls into shots: a shot takes one round, publishes the new count and hands its
 * hit effects to the recoil, or runs them directly when there is none. Play fires one round or, in
 * burst mode, starts a routine that fires several; in automatic mode OnUpdate also fires on a
 * countdown. Reload holds fire through _isReloading until its routine refills the magazine. Init
 * fills the magazine, picks the automatic interval and starts loading the flare and the sound
 * without waiting for them. A separate routine returns timed effects to the pool.
 */
#include "app/modes/gun/GunController.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "app/core/GameSingleton.h"
#include "engine/core/Log.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SkeletalAnimation.h"
#include "engine/tween/Tween.h"

namespace quelmar {
namespace {

// Seconds between automatic shots, indexed by the numeric value of GunType, so the order here must
// follow that enum.
constexpr std::array<float, 5> AUTO_FIRE_INTERVALS{0.3f, 0.5f, 0.13f, 0.1f, 1.0f};
constexpr const char* FLARE_ANIMATION = "play";

}  // namespace

bool GunController::IsBurstStaggeredMuzzleRealityGun(int gunIdZeroBased) {
  // These are zero-based item ids; the same guns use the sound files numbered 1, 5, 6 and 9.
  return gunIdZeroBased == 0 || gunIdZeroBased == 4 || gunIdZeroBased == 5 || gunIdZeroBased == 8;
}

float GunController::AutoFireIntervalOf(GunType type, std::int32_t rate) {
  const auto index = static_cast<std::int32_t>(type);
  if (index >= 0 && index < static_cast<std::int32_t>(AUTO_FIRE_INTERVALS.size())) {
    return AUTO_FIRE_INTERVALS[static_cast<std::size_t>(index)];
  }
  // For a type outside the table the rate counts shots per second: 8 gives 0.125 s. Zero or a
  // negative rate is raised to 1, which avoids dividing by zero and gives one second.
  return 1.0f / static_cast<float>(std::max(rate, 1));
}

void GunController::OnCreated() {
  _fxInstances.clear();
  // Bound once and reused for every shot, in single, burst and automatic fire alike.
  _visualHitAction = Scope().Bind([this] { OnVisualHit(); });
  _timeCounterHandle = engine::RoutineScheduler::Current().Run(EffectSweep(), Scope().Token());
}

void GunController::OnDestroyed() {
  auto& routines = engine::RoutineScheduler::Current();
  // The sweep stops before the list it walks is emptied. Instances whose object is already gone
  // fail to lock and are skipped.
  if (_timeCounterHandle.IsValid()) routines.Kill(_timeCounterHandle);
  for (auto it = _fxInstances.rbegin(); it != _fxInstances.rend(); ++it) {
    if (auto instance = it->Instance.lock(); instance && _fxPool) _fxPool->Release(*instance);
  }
  _fxInstances.clear();
}

void GunController::Init(const SoundConfig& soundConfig) {
  ToyController::Init(soundConfig);
  posYBegin = GUN_POS_Y_BEGIN;
  // This is a reference, so setting y moves the gun at once. beginTransform is copied afterwards
  // and keeps the new height as the place ResetPosition returns to.
  engine::Vec3& position = Object().GetTransform().localPosition;
  position.y = GUN_POS_Y_BEGIN;
  beginTransform = position;

  auto recoil = gunRecoilController.lock();
  if (recoil) {
    recoil->CaptureRestPose();
    recoil->punchDuration = GUN_PUNCH_DURATION;
  }
  // An interval in the record wins over the gun's own timing but is held to at least 0.01 s: 0.004
  // becomes 0.01, while 0 falls through to the type table.
  if (soundConfig.autoHoldIntervalSeconds > 0.0f) {
    _autoFireDelay = std::max(soundConfig.autoHoldIntervalSeconds, 0.01f);
  } else {
    _autoFireDelay = AutoFireIntervalOf(gunType, fireRate);
  }
  _isReloading = false;
  _currentAmmo = maxAmmo;
  // Not awaited, so the gun can fire before the assets arrive; OnVisualHit then leaves out the
  // flare.
  PrepareEffects(soundConfig.id).Forget();
}

engine::Task<void> GunController::PrepareEffects(int id) {
  auto flare = co_await AddressableLoader::LoadAssetAsync<engine::SceneTemplate>(std::string(FLARE_TEMPLATE_ADDRESS),
                                                                                 AssetGroup::GunView);
  {
    _flareTemplate = flare;
    if (flare) _fxPool.emplace(engine::ObjectPool::FromTemplate(flare));
  }
  // File numbers start at one: id 2 loads Gun_3.wav. This load begins only after the flare's has
  // finished.
  const std::string clipAddress = "Assets/SFX/GunSounds/Gun_" + std::to_string(id + 1) + ".wav";
  auto clip = co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(clipAddress, AssetGroup::GunView);
  _gunFireAudioClip = clip;
  if (auto recoil = gunRecoilController.lock()) recoil->SetFireSound(clip);
}

engine::Task<void> GunController::Play() {
  // A pull during a reload is answered with OnOutOfAmmo too, even if rounds are left.
  if (_isReloading || _currentAmmo <= 0) {
    OnOutOfAmmo.Publish();
    co_return;
  }
  if (_currentFireMode == FireMode::Burst) {
    // The task completes once the burst has started, not when it ends. Pulls during a running
    // burst are ignored through _isFiring.
    if (!_isFiring) _burstHandle = engine::RoutineScheduler::Current().Run(BurstRoutine(), Scope().Token());
    co_return;
  }
  FireOnce(0.0f);
}

// Does not check the magazine itself: callers must make sure that a round is left and no reload is
// running. On the last round listeners get the count of 0 first, then OnOutOfAmmo.
void GunController::FireOnce(float muzzleFlashDelay01) {
  _currentAmmo -= 1;
  OnAmmoChanged.Publish(_currentAmmo, maxAmmo);
  if (_currentAmmo <= 0) OnOutOfAmmo.Publish();
  if (auto recoil = gunRecoilController.lock()) {
    recoil->PlayRecoilOnce(_visualHitAction, muzzleFlashDelay01);
  } else {
    OnVisualHit();
  }
}

engine::Routine GunController::BurstRoutine() {
  { _isFiring = true; }
  for (int i = 0;; ++i) {
    if (i >= _burstCount) break;
    // Catches a magazine that was emptied during the wait between two shots.
    if (_currentAmmo <= 0) {
      OnOutOfAmmo.Publish();
      break;
    }
    _currentAmmo -= 1;
    OnAmmoChanged.Publish(_currentAmmo, maxAmmo);
    const float delay = IsBurstStaggeredMuzzleRealityGun(_soundConfig.id) ? 0.5f : 0.0f;
    if (auto recoil = gunRecoilController.lock()) {
      recoil->PlayRecoilOnce(_visualHitAction, delay);
    } else {
      OnVisualHit();
    }
    // Ends a burst that outruns the magazine: with a count of 3 and 2 rounds left, the second shot
    // publishes OnOutOfAmmo and no third pass follows.
    if (_currentAmmo <= 0) {
      OnOutOfAmmo.Publish();
      break;
    }
    const float wait = burstDelay;
    // The wait also follows the last shot of a full burst, so _isFiring blocks a new burst for one
    // more burstDelay.
    co_await engine::WaitForSeconds(wait);
  }
  if (auto recoil = gunRecoilController.lock()) recoil->ReturnToIdle();
  _isFiring = false;
}

void GunController::OnVisualHit() {
  auto anchor = flashFxPosition.lock();
  if (_flareTemplate && anchor) {
    engine::SceneObject& flare = _flareTemplate->Instantiate(anchor.get());
    flare.GetTransform().localPosition = {0.0f, 0.0f, 0.0f};
    flare.SetActive(true);
    if (auto* animation = flare.GetComponent<engine::SkeletalAnimation>()) {
      // Skins are numbered from one as well: id 2 shows "skin3".
      animation->initialSkinName = "skin" + std::to_string(_soundConfig.id + 1);
      animation->animationName = FLARE_ANIMATION;
      animation->loop = false;
      animation->SetSkin(animation->initialSkinName);
      animation->Play(FLARE_ANIMATION, false);
    }
    // The call targets the flare, so it ends quietly once the flare is gone and never runs after that;
    // a plain pointer keeps the callback small enough to need no memory of its own on every shot.
    engine::SceneObject* instance = &flare;
    engine::Tween::DelayedCall(FLARE_LIFETIME_SECONDS, [instance] { instance->Destroy(); }).SetTarget(flare);
  }
  // The haptics player takes seconds, the native bridge below milliseconds, both from the same
  // constant.
  engine::HapticsPlayer::Instance().Play(SHOT_HAPTIC_AMPLITUDE, SHOT_HAPTIC_FREQUENCY,
                                         static_cast<double>(SHOT_VIBRATION_MS) / 1000.0);
  GameSingleton* root = GameSingleton::TryInstance();
  if (root != nullptr && root->HasNativeBridge()) {
    root->NativeBridge().Vibrate(SHOT_VIBRATION_MS);
    root->NativeBridge().ActiveFlashLight();
  }
  OnShotHit.Publish();
}

void GunController::OnUpdate(float dt) {
  if (_currentFireMode != FireMode::Auto) return;
  // The countdown restarts in full after a shot and is first reduced on the next frame. With 0.1 s
  // and frames of 0.04 s it runs 0.06, 0.02, -0.02, and the fourth frame fires. An empty magazine
  // repeats OnOutOfAmmo at the same pace.
  if (_currentDelay <= 0.0f) {
    // The same step as Play, without making a task per shot.
    if (_isReloading || _currentAmmo <= 0) {
      OnOutOfAmmo.Publish();
    } else {
      FireOnce(0.0f);
    }
    _currentDelay = _autoFireDelay;
  } else {
    _currentDelay -= dt;
  }
}

engine::Task<void> GunController::Reload() {
  if (_isReloading || _currentAmmo == maxAmmo) co_return;
  // Set before the routine runs, so firing is refused from this moment.
  _isReloading = true;
  OnReloadStarted.Publish();
  _reloadHandle = engine::RoutineScheduler::Current().Run(ReloadRoutine(), Scope().Token());
}

engine::Routine GunController::ReloadRoutine() {
  float wait = 0.0f;
  { wait = _reloadDuration; }
  co_await engine::WaitForSeconds(wait);
  // The state is complete before the events go out, so a listener that fires from OnReloadComplete
  // finds a full magazine.
  _isReloading = false;
  _currentAmmo = maxAmmo;
  OnReloadComplete.Publish();
  OnAmmoChanged.Publish(_currentAmmo, maxAmmo);
}

void GunController::ResetPosition() { engine::Tween::Move(Object(), beginTransform, 0.05); }

// Returns null until the flare template has loaded. The sweep takes the instance back when its
// lifetime is over, so callers must not hold the pointer longer.
engine::SceneObject* GunController::SpawnPooledFx(engine::SceneObject* parent, float lifeTimeSeconds) {
  if (!_fxPool) return nullptr;
  engine::SceneObject& instance = _fxPool->Get(parent);
  _fxInstances.push_back(FxInstance{instance.Weak(), lifeTimeSeconds});
  return &instance;
}

engine::Routine GunController::EffectSweep() {
  co_await engine::WaitForOneFrame();
  while (true) {
    float period = 0.05f;
    period = _timeBetween2TimeUpdate;
    co_await engine::WaitForSeconds(period);
    // Lifetimes stand still while the gun is disabled.
    if (!IsActiveAndEnabled()) continue;
    auto& instances = _fxInstances;
    for (std::size_t i = instances.size(); i-- > 0;) {
      // Time is taken off in whole periods: 0.12 s at a period of 0.05 goes 0.07, 0.02, -0.03 and
      // is released on the third sweep.
      instances[i].LifeTime -= period;
      if (instances[i].LifeTime > 0.0f) continue;
      if (auto instance = instances[i].Instance.lock(); instance && _fxPool) _fxPool->Release(*instance);
      // The last entry fills the gap. Walking backwards means it has already been aged in this
      // pass, so none is skipped or aged twice.
      instances[i] = instances.back();
      instances.pop_back();
    }
  }
}

}  // namespace quelmar

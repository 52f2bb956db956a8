/*
 * Runs the gun screen between the player's input and one loaded gun. SpawnGun loads the visual,
 * keeps a weak reference to its controller and subscribes to its events; presses, shakes and held
 * frames then go to the gun, and its events come back to update the ammo label, the reload prompt
 * and the cracked glass. The mode, hold, active and crack flags are shared by these handlers, so
 * each handler checks the ones it depends on. Showing the view opens the input and message
 * subscriptions, and hiding it closes them, destroys the gun and releases its asset group.
 * Backgrounds load on a separate path, where only the newest request may change the picture.
 */
#include "app/modes/gun/GunGameViewController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/ServiceLocator.h"
#include "app/core/UIButtonExtensions.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "app/modes/gun/BackGroundPopup.h"
#include "app/modes/gun/OverlayUIController.h"
#include "app/sdk/messages/ShakeDeviceEvent.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/EventRouter.h"
#include "engine/messaging/IMessageHub.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {
namespace {

// Below this many pixels a finger's travel is a tap, whatever the view's setting says.
constexpr float MIN_RELOAD_SWIPE_PX = 10.0f;
// Floor under the view's own shake interval: with that setting at 0, shakes still fire at most 20
// times a second.
constexpr double MIN_SHAKE_INTERVAL_SECONDS = 0.05;

std::string AmmoText(int current, int max) { return std::to_string(current) + "/" + std::to_string(max); }

}  // namespace

// The config id counts from 0 and the asset names from 1, so id 0 loads "Gun 1". The id comes from
// the view's own SoundConfig, not from the one handed to SpawnToy.
std::string GunGameViewController::PathLoadVisual() const { return "Gun " + std::to_string(SoundConfig.id + 1); }

// Wires the controls once for the life of the view. The fire area listens to press and release
// instead of a click, because a shot must come as the finger lands and an Auto hold must end as it
// lifts.
void GunGameViewController::OnGameViewCreated() {
  auto bind = [this](engine::Button& button, engine::TriggerKind kind, void (GunGameViewController::*action)()) {
    UIButtonExtensions::AddClickEvent(button, kind, Scope().Bind([this, action] { (this->*action)(); }));
  };
  if (auto button = backgroundButton.lock()) {
    bind(*button, engine::TriggerKind::PointerClick, &GunGameViewController::OnClickBackgroundButton);
  }
  if (auto button = _fullscreenButton.lock()) {
    bind(*button, engine::TriggerKind::PointerClick, &GunGameViewController::ToggleFullscreen);
  }
  if (auto button = fireAera.lock()) {
    bind(*button, engine::TriggerKind::PointerDown, &GunGameViewController::Fire);
    bind(*button, engine::TriggerKind::PointerUp, &GunGameViewController::ReleaseFire);
  }
  AllOnToggleOnCallback();
  // The reload prompt lives outside this view's tree; linking it lets scripts reach it through the view.
  Object().AddLinkedObject(OverlayUIController::Instance().Object().shared_from_this());
}

void GunGameViewController::OnGameViewDestroyed() {
  UnsubscribeGunEvents();
  DisposeShakeSubscriptions();
  _toggleTokens.clear();
  _fingerUpToken.Dispose();
  _disposable.reset();
}

// Old tokens go first, so a repeated call does not leave a toggle with two handlers. A missing
// toggle is skipped without closing the gap: the others keep their array index, which must equal
// the FireMode value they select.
void GunGameViewController::AllOnToggleOnCallback() {
  _toggleTokens.clear();
  for (std::size_t i = 0; i < arrButton.size(); ++i) {
    auto toggle = arrButton[i].lock();
    if (!toggle) continue;
    const int index = static_cast<int>(i);
    _toggleTokens.push_back(toggle->onValueChanged.Subscribe(Scope().Bind([this, index](bool on) {
      // Only switching on counts. OnToggleOnCallback switches the other toggles off, and those
      // changes must not select a mode in their turn.
      if (on) OnToggleOnCallback(index);
    })));
  }
}

// Makes the toggles exclusive: with index 1, the mode of value 1 is taken, toggle 1 is locked, and
// the rest are switched off and made pressable. With no gun loaded yet the choice stays in
// fireMode, and SpawnGun passes it on.
void GunGameViewController::OnToggleOnCallback(int index) {
  for (std::size_t i = 0; i < arrButton.size(); ++i) {
    auto toggle = arrButton[i].lock();
    if (!toggle) continue;
    const bool selected = static_cast<int>(i) == index;
    if (selected) {
      fireMode = static_cast<FireMode>(index);
      if (auto gun = _gunController.lock()) gun->SetFireMode(fireMode);
    } else {
      toggle->SetIsOn(false);
    }
    // The selected toggle cannot be pressed again.
    toggle->SetInteractable(!selected);
  }
}

void GunGameViewController::OffAllToggle() {
  for (const auto& weak : arrButton) {
    if (auto toggle = weak.lock(); toggle && toggle->IsOn()) toggle->SetIsOn(false);
  }
}

void GunGameViewController::InitToggle() {
  OffAllToggle();
  const auto single = static_cast<std::size_t>(FireMode::Single);
  if (single < arrButton.size()) {
    if (auto toggle = arrButton[single].lock()) toggle->SetIsOn(true);
  }
  // Set directly as well, so the mode is Single even when that toggle is missing from the
  // template.
  fireMode = FireMode::Single;
}

void GunGameViewController::ResetAmmoUI() {
  if (auto label = _ammoText.lock()) label->text.clear();
}

// Puts the screen back to its starting state before a gun arrives: no hold, normal layout, Single
// mode and an empty ammo label, which SpawnGun fills once the magazine is known.
void GunGameViewController::Init(const quelmar::SoundConfig& soundConfig) {
  GameViewController::Init(soundConfig);
  _isHold = false;
  ExitFullscreen();
  InitToggle();
  ResetAmmoUI();
}

engine::Task<void> GunGameViewController::SpawnToy(quelmar::SoundConfig soundConfig) {
  return SpawnGun(std::move(soundConfig));
}

// Loads and wires the gun, then its reload sound. A failure in the first part is logged and ends
// the routine; the sound is only tried once a gun is in place.
engine::Task<void> GunGameViewController::SpawnGun(quelmar::SoundConfig soundConfig) {
  std::string address;
  engine::AssetReference reload;
  {
    // Both values are copied before the first co_await, so a change to the view during the load
    // cannot mix two guns' assets.
    address = PathLoadVisual();
    reload = reloadSound;
  }
  try {
    auto gunTemplate = co_await AddressableLoader::LoadAssetAsync<engine::SceneTemplate>(address, AssetGroup::GunView);
    if (!gunTemplate) throw engine::InvalidOperationError("no gun template at '" + address + "'");
    engine::SceneObject& instance = gunTemplate->Instantiate(nullptr);
    // Kept apart from the controller reference because OnHideGameView destroys the whole visual
    // through it.
    _gunInstance = instance.Weak();
    // The gun lives outside the view's subtree; linking it lets scripts reach it through the view.
    Object().AddLinkedObject(instance.shared_from_this());
    auto* gun = instance.GetComponent<GunController>();
    if (gun == nullptr) throw engine::InvalidOperationError("the visual '" + address + "' has no GunController");
    ToyController = engine::WeakRef(*gun);
    gun->Init(soundConfig);
    _gunController = engine::WeakRef(*gun);
    // The player may have picked another mode while the template was loading, when there was no
    // gun to tell.
    gun->SetFireMode(fireMode);
    SubscribeGunEvents(*gun);
    // The subscription starts after the gun's Init, so a count announced during Init is not heard
    // here; the first text is written by hand.
    ShowAmmo(gun->CurrentAmmo(), gun->MaxAmmo());
    ServiceLocator::Instance().Resolve<SimpleViewController>().HideMiniLoading();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[GunGameViewController] ") + error.what());
    co_return;
  }
  // The reload clip comes with the gun's group and goes with it when the view hides.
  if (!reload.IsSet()) co_return;
  // A separate try, because a missing reload sound is only worth a warning: the gun stays usable
  // and OnReloadStarted skips the sound when there is no clip.
  try {
    auto clip = co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(reload, AssetGroup::GunView);
    _reloadClip = clip;
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("[GunGameViewController] The reload sound is missing: ") + error.what());
  }
}

// Drops the previous tokens first, so each gun event reaches the view once even after a second
// spawn.
void GunGameViewController::SubscribeGunEvents(GunController& gun) {
  UnsubscribeGunEvents();
  _gunEventTokens.push_back(
      gun.OnAmmoChanged.Subscribe(Scope().Bind([this](int current, int max) { OnAmmoChanged(current, max); })));
  _gunEventTokens.push_back(gun.OnOutOfAmmo.Subscribe(Scope().Bind([this] { OnOutOfAmmo(); })));
  _gunEventTokens.push_back(gun.OnShotHit.Subscribe(Scope().Bind([this] { OnShotHit(); })));
  _gunEventTokens.push_back(gun.OnReloadStarted.Subscribe(Scope().Bind([this] { OnReloadStarted(); })));
  _gunEventTokens.push_back(gun.OnReloadComplete.Subscribe(Scope().Bind([this] { OnReloadComplete(); })));
}

void GunGameViewController::UnsubscribeGunEvents() { _gunEventTokens.clear(); }

void GunGameViewController::ShowAmmo(int current, int max) {
  if (auto label = _ammoText.lock()) label->text = AmmoText(current, max);
}

// Opens the subscriptions for one showing. Whatever an earlier showing left in the group or the
// shake tokens is dropped first, otherwise one message would be handled twice.
void GunGameViewController::OnShowGameView() {
  if (_disposable) {
    _disposable->Clear();
  } else {
    _disposable.emplace();
  }
  DisposeShakeSubscriptions();
  _disposable->Add(engine::EventRouter::Default().Subscribe<SelectBackground>(
      Scope().Bind([this](const SelectBackground& message) { HandleSelectBackground(message); })));
  _currentBackgroundIndex = engine::AppStorage::Preferences().GetInt(GameConstants::GUN_BG_INDEX_KEY, 0);
  // The index comes from storage and may lie outside the present pictures; it falls back to 0
  // before anything is loaded with it.
  if (_currentBackgroundIndex < 0 || _currentBackgroundIndex >= AtlasSpriteHelper::GUN_BACKGROUND_COUNT) {
    engine::Log::Warning("[GunGameViewController] The kept background " + std::to_string(_currentBackgroundIndex) +
                         " does not exist; the first one is shown");
    _currentBackgroundIndex = 0;
  }
  RefreshBackground().Forget();
  _active = true;
  // Clears the wait left by an earlier showing, so the first shake can fire at once.
  _shakeFireNextAllowedUnscaledTime = 0.0;
  if (auto* input = engine::InputSystem::Current()) {
    _fingerUpToken = input->onFingerUp.Subscribe(
        Scope().Bind([this](const engine::Finger& finger) { HandleFingerUpForReload(finger); }));
  }
  _subscriptionTokens.emplace();
  auto& services = ServiceLocator::Instance();
  // The message hub is optional: without it the view works as usual but hears no shakes.
  if (services.IsRegistered<engine::IMessageHub>()) {
    _subscriptionTokens->push_back(services.Resolve<engine::IMessageHub>().Subscribe<ShakeDeviceEvent>(
        Scope().Bind([this](const ShakeDeviceEvent&) { HandleShake(); })));
  }
}

// The gun instance and the reload clip both come from the GunView group, so they are let go before
// the group is force-released. The crack flag is cleared too, or the next gun's first hit would
// break the glass.
void GunGameViewController::OnHideGameView() {
  _active = false;
  DisposeShakeSubscriptions();
  ExitFullscreen();
  _fingerUpToken.Dispose();
  if (auto instance = _gunInstance.lock()) instance->Destroy();
  UnsubscribeGunEvents();
  _gunController.reset();
  _reloadClip.reset();
  AddressableLoader::ForceReleaseGroup(AssetGroup::GunView);
  OverlayUIController::Instance().HideReloadUI();
  _crackAtNextHit = false;
  if (auto overlay = brokenScreenOverlay.lock()) overlay->SetActive(false);
}

// Lighter than hiding: input and holding stop, but the gun and its assets stay loaded. The
// finger-up subscription also remains, and its handler returns while _active is false.
void GunGameViewController::OnDisabled() {
  _active = false;
  _isHold = false;
  ExitFullscreen();
  UnsubscribeGunEvents();
  DisposeShakeSubscriptions();
}

// May be called repeatedly, as show, hide, disable and destroy all do: an empty optional means
// there is nothing left to dispose.
void GunGameViewController::DisposeShakeSubscriptions() {
  if (!_subscriptionTokens) return;
  for (auto& token : *_subscriptionTokens) token.Dispose();
  _subscriptionTokens.reset();
}

void GunGameViewController::HandleSelectBackground(const SelectBackground& message) {
  // An index with no picture would be kept and fail again at every launch.
  if (message.BackgroundId < 0 || message.BackgroundId >= AtlasSpriteHelper::GUN_BACKGROUND_COUNT) {
    engine::Log::Warning("[GunGameViewController] No background " + std::to_string(message.BackgroundId) +
                         "; the background stays " + std::to_string(_currentBackgroundIndex));
    return;
  }
  // Must be set before RefreshBackground, which reads the index from this member. The choice is
  // saved without waiting for the picture to load.
  _currentBackgroundIndex = message.BackgroundId;
  RefreshBackground().Forget();
  auto& preferences = engine::AppStorage::Preferences();
  preferences.SetInt(GameConstants::GUN_BG_INDEX_KEY, message.BackgroundId);
  preferences.Save();
}

engine::Task<void> GunGameViewController::RefreshBackground() { return LoadBackground(_currentBackgroundIndex); }

engine::Task<void> GunGameViewController::LoadBackground(std::int32_t index) {
  std::uint64_t request = 0;
  { request = ++_backgroundRequest; }
  auto sprite = co_await AtlasSpriteHelper::GetBackGroundGun(index);
  // Loads can finish out of order. If picture 2 is request 1 and picture 5 is request 2, a late
  // picture 2 finds the counter at 2, not 1, and is dropped. A null sprite leaves the old picture
  // in place.
  if (_backgroundRequest != request || !sprite) co_return;
  if (auto image = backgroundImage.lock()) image->SetSprite(sprite, image->preserveAspect);
  engine::Log::Info("[GunGameViewController] Background " + std::to_string(index + 1) + ": " + sprite->Address());
}

// One press gives one Play call, refused in Shake mode, during a reload or on an empty magazine.
// In Auto the press also begins a hold with a full auto-fire delay, so the following shots are
// timed from this one by OnFrame.
void GunGameViewController::Fire() {
  auto toy = ToyController.lock();
  if (fireMode == FireMode::Shake || !toy) return;
  if (auto gun = _gunController.lock(); gun && (gun->IsReloading() || gun->CurrentAmmo() <= 0)) return;
  toy->Play().Forget();
  if (fireMode == FireMode::Auto) {
    _isHold = true;
    if (auto gun = _gunController.lock()) gun->RestartAutoHoldCooldown();
  }
}

void GunGameViewController::ReleaseFire() {
  // Cleared before the mode check, so a hold begun in Auto ends even if the mode was changed
  // before the finger lifted.
  _isHold = false;
  if (fireMode != FireMode::Auto) return;
  if (auto toy = ToyController.lock()) toy->ResetPosition();
}

void GunGameViewController::OnFrame() {
  if (!_active || !_isHold) return;
  if (auto gun = _gunController.lock()) gun->OnUpdate(static_cast<float>(GetEngine().GetTime().DeltaTime()));
}

void GunGameViewController::OnAmmoChanged(int current, int max) {
  ShowAmmo(current, max);
  // The round that empties the magazine is counted before it is fired: the glass cracks with its hit.
  if (current <= 0) _crackAtNextHit = true;
}

void GunGameViewController::OnOutOfAmmo() {
  // Ends the hold although the finger may still be down: after the reload, automatic fire needs a
  // new press.
  _isHold = false;
  OverlayUIController::Instance().ShowReloadUI();
  // A single shot says so before its hit, which then cracks the glass. A burst says so after its last
  // shot and returns to idle at once: that shot's hit has landed already, or, on the guns whose flare
  // comes late, is cancelled by the return to idle, so the glass cracks now, as the shot is fired.
  auto gun = _gunController.lock();
  if (_crackAtNextHit && gun && gun->IsFiring()) CrackGlass();
}

// With a magazine of 12 fired singly, the first eleven hits find the flag unset; the twelfth round
// brings the count to 0, which sets it, and that round's hit cracks the glass.
void GunGameViewController::OnShotHit() {
  if (_crackAtNextHit) CrackGlass();
}

void GunGameViewController::CrackGlass() {
  // Cleared even when no overlay is set, and before any later hit, so one emptied magazine cracks
  // the glass at most once.
  _crackAtNextHit = false;
  auto overlay = brokenScreenOverlay.lock();
  if (!overlay) return;
  // Woken afresh, so a second crack starts a full lifetime of its own.
  overlay->SetActive(false);
  overlay->SetActive(true);
}

void GunGameViewController::OnReloadStarted() {
  OverlayUIController::Instance().ShowReloadingUI();
  if (_reloadClip) engine::SoundManager::Instance().PlayOneShot(_reloadClip);
}

void GunGameViewController::OnReloadComplete() {
  // Drops a crack that never got its hit, or the first shot of the full magazine would show it.
  _crackAtNextHit = false;
  if (auto gun = _gunController.lock()) ShowAmmo(gun->CurrentAmmo(), gun->MaxAmmo());
  OverlayUIController::Instance().HideReloadUI();
}

// Reloads on a downward swipe, and only with an empty magazine. With the default settings, 60
// pixels down and 30 across gives 60 / 90 = 0.67, above 0.45, and reloads; 60 down and 90 across
// gives 0.4 and is ignored.
void GunGameViewController::HandleFingerUpForReload(const engine::Finger& finger) {
  auto gun = _gunController.lock();
  if (!_active || !gun || gun->CurrentAmmo() > 0) return;
  const float dy = finger.screenPosition.y - finger.startScreenPosition.y;
  if (dy >= 0.0f) return;
  const float travel = std::abs(dy);
  if (travel < std::max(reloadSwipeMinDistancePx, MIN_RELOAD_SWIPE_PX)) return;
  const float dx = std::abs(finger.screenPosition.x - finger.startScreenPosition.x);
  if (travel / std::max(dx + travel, 1.0f) < reloadSwipeMinVerticalRatio) return;
  OnClickReload();
}

void GunGameViewController::OnClickReload() {
  if (auto gun = _gunController.lock()) gun->Reload().Forget();
}

// Fires one shot per accepted shake, timed on the real clock. At the default 0.3 seconds, a shot
// at 10.0 blocks shakes until 10.3. Shakes refused for an empty magazine or a reload return
// earlier and do not start the wait.
void GunGameViewController::HandleShake() {
  auto toy = ToyController.lock();
  auto gun = _gunController.lock();
  if (fireMode != FireMode::Shake || !_active || !toy || !gun) return;
  if (gun->IsReloading() || gun->CurrentAmmo() <= 0) return;
  const double now = GetEngine().GetTime().RealtimeSinceStartup();
  if (now < _shakeFireNextAllowedUnscaledTime) return;
  _shakeFireNextAllowedUnscaledTime =
      now + std::max(static_cast<double>(shakeFireMinIntervalSeconds), MIN_SHAKE_INTERVAL_SECONDS);
  toy->Play().Forget();
}

// The group lock drops a second click that comes too soon, so one popup opens. The list is set up
// with the current index only after the stack has accepted the popup; the pick comes back as a
// SelectBackground message.
void GunGameViewController::OnClickBackgroundButton() {
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "",
                                                        BACKGROUND_LOCK_SECONDS)) {
    return;
  }
  CustomUIPopup* popup = CustomUIPopup::FromDatabase(std::string(GameConstants::POPUP_BACKGROUND_NAME));
  if (popup == nullptr) return;
  if (!PopupStackManager::AddPopupToStack(popup, KeepCurrent{}, BACKGROUND_POPUP_SORTING_ORDER,
                                          std::string(PopupStackManager::DEFAULT_CATEGORY))) {
    return;
  }
  if (auto* list = popup->Object().GetComponent<BackGroundPopup>()) list->Init(_currentBackgroundIndex);
}

void GunGameViewController::ToggleFullscreen() {
  if (_isFullscreen) {
    ExitFullscreen();
  } else {
    EnterFullscreen();
  }
}

void GunGameViewController::EnterFullscreen() {
  _isFullscreen = true;
  for (const auto& weak : _hideInFullscreen) {
    if (auto object = weak.lock()) object->SetActive(false);
  }
  if (auto container = _normalModeContainer.lock()) container->SetActive(false);
  if (auto container = _fullscreenModeContainer.lock()) container->SetActive(true);
}

// Also called by Init, hide and disable when full screen may not be on, so it does not check the
// flag. It activates every listed object that still exists, whatever its state was before full
// screen.
void GunGameViewController::ExitFullscreen() {
  _isFullscreen = false;
  for (const auto& weak : _hideInFullscreen) {
    if (auto object = weak.lock()) object->SetActive(true);
  }
  if (auto container = _normalModeContainer.lock()) container->SetActive(true);
  if (auto container = _fullscreenModeContainer.lock()) container->SetActive(false);
}

}  // namespace quelmar

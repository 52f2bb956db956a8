#pragma once
// The gun screen ("GunGameView"): loads the chosen gun and wires it to the screen. The fire area fires
// on press (a hold keeps an Auto gun firing), four toggles pick the fire mode, a label counts the
// magazine, an empty magazine shows the reload prompt and a downward swipe reloads, a device shake fires
// in Shake mode, a button toggles full screen, and the background picked in the background popup is
// shown and kept under "gun_bg_index_key".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/modes/common/GameViewController.h"
#include "app/modes/gun/FireMode.h"
#include "app/modes/gun/GunController.h"
#include "app/modes/gun/SelectBackground.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/SoundClip.h"
#include "engine/input/Finger.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace quelmar {

class GunGameViewController : public GameViewController {
 public:
  static constexpr double BACKGROUND_LOCK_SECONDS = 0.35;
  static constexpr int BACKGROUND_POPUP_SORTING_ORDER = 3276;

  // Set in the view's template.
  std::weak_ptr<engine::Button> backgroundButton;
  std::weak_ptr<engine::Image> backgroundImage;
  std::weak_ptr<engine::Button> fireAera;
  // Index i selects the FireMode of value i.
  std::vector<std::weak_ptr<engine::Toggle>> arrButton;
  std::weak_ptr<engine::Label> _ammoText;
  engine::AssetReference reloadSound;
  float reloadSwipeMinDistancePx = 35.0f;
  float reloadSwipeMinVerticalRatio = 0.45f;
  std::weak_ptr<engine::Button> _fullscreenButton;
  std::weak_ptr<engine::SceneObject> _normalModeContainer;
  std::weak_ptr<engine::SceneObject> _fullscreenModeContainer;
  std::vector<std::weak_ptr<engine::SceneObject>> _hideInFullscreen;
  float shakeFireMinIntervalSeconds = 0.3f;
  // The cracked glass (a BrokenScreenView, asleep in the template) that the shot emptying the magazine
  // leaves on the screen, shown at that shot's hit; the overlay takes itself away. Unset: no glass cracks.
  std::weak_ptr<engine::SceneObject> brokenScreenOverlay;

  ModeType Mode() const override { return ModeType::Gun; }
  std::string PathLoadVisual() const override;
  void Init(const quelmar::SoundConfig& soundConfig) override;
  engine::Task<void> SpawnToy(quelmar::SoundConfig soundConfig) override;

  void Fire();
  void ReleaseFire();
  void OnClickReload();
  void HandleFingerUpForReload(const engine::Finger& finger);
  void HandleShake();
  void OnAmmoChanged(int current, int max);
  void OnOutOfAmmo();
  void OnShotHit();
  void OnReloadStarted();
  void OnReloadComplete();
  void ToggleFullscreen();
  void EnterFullscreen();
  void ExitFullscreen();
  void OnClickBackgroundButton();
  engine::Task<void> RefreshBackground();
  void HandleSelectBackground(const SelectBackground& message);
  void InitToggle();
  void OffAllToggle();
  void AllOnToggleOnCallback();
  void OnToggleOnCallback(int index);
  void ResetAmmoUI();
  void DisposeShakeSubscriptions();

  FireMode CurrentFireMode() const { return fireMode; }
  bool IsFullscreen() const { return _isFullscreen; }
  bool IsHolding() const { return _isHold; }
  bool IsActiveView() const { return _active; }
  std::int32_t CurrentBackgroundIndex() const { return _currentBackgroundIndex; }
  GunController* LoadedGun() const { return _gunController.lock().get(); }
  engine::SceneObject* GunInstance() const { return _gunInstance.lock().get(); }

 protected:
  void OnGameViewCreated() override;
  void OnShowGameView() override;
  void OnHideGameView() override;
  void OnGameViewDestroyed() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  // Shows the cracked glass afresh.
  void CrackGlass();
  engine::Task<void> SpawnGun(quelmar::SoundConfig soundConfig);
  engine::Task<void> LoadBackground(std::int32_t index);
  void SubscribeGunEvents(GunController& gun);
  void UnsubscribeGunEvents();
  void ShowAmmo(int current, int max);

  bool _isFullscreen = false;
  FireMode fireMode = FireMode::Single;
  bool _active = false;
  bool _isHold = false;
  // The round that empties the magazine was counted: its hit (or a burst's end) cracks the glass.
  bool _crackAtNextHit = false;
  std::optional<std::vector<engine::Subscription>> _subscriptionTokens;
  std::weak_ptr<engine::SceneObject> _gunInstance;
  std::int32_t _currentBackgroundIndex = 0;
  std::optional<engine::SubscriptionGroup> _disposable;
  double _shakeFireNextAllowedUnscaledTime = 0.0;
  std::weak_ptr<GunController> _gunController;

  std::shared_ptr<const engine::SoundClip> _reloadClip;
  std::vector<engine::Subscription> _gunEventTokens;
  std::vector<engine::Subscription> _toggleTokens;
  engine::Subscription _fingerUpToken;
  // Counts background loads, so an older answer cannot replace a newer choice.
  std::uint64_t _backgroundRequest = 0;
};

}  // namespace quelmar

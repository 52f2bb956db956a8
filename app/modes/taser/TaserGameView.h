#pragma once
// The stun gun screen ("TaserGameView"). Holding the trigger zaps: the item's zap sound loops, its arcs
// crackle, and every tick interval a short vibration, a white flash over the scene and (no closer than
// 0.12 s apart) a torch pulse go off, while the back button, the item strip and the item pictures are put
// away. Holding drains a 15-second energy store; when it is empty the taser is put away and the recharge
// panel is shown, whose button refills it (behind an optional interstitial). The in-game strip switches
// items, with an interstitial on every n-th switch ("inter_taser").

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/GameplaySelectItemScroller.h"
#include "engine/assets/SoundClip.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/View.h"

namespace quelmar {

class AdsHelper;
class IPelkoBridge;
class TaserController;

class TaserGameView : public engine::Component {
 public:
  static constexpr int ITEM_COUNT = 10;
  // Tick interval per item, seconds.
  static const std::array<float, ITEM_COUNT> ItemTickDelays;
  // Seconds of holding after a recharge.
  static constexpr float FULL_POWER_SECONDS = 15.0f;
  static constexpr float HAPTIC_AMPLITUDE = 0.8f;
  static constexpr float HAPTIC_FREQUENCY = 0.6f;
  // The vibration and the flash fade of a tick last this share of the tick interval.
  static constexpr float TICK_EFFECT_SHARE = 0.8f;
  static constexpr float MIN_TORCH_SPACING_SECONDS = 0.12f;
  static constexpr engine::Vec3 SPAWN_POSITION{0.0f, 2.25f, 0.0f};

  // Set in the template.
  std::weak_ptr<engine::Button> backButton;
  std::weak_ptr<engine::Button> triggerButton;
  std::vector<std::weak_ptr<engine::Image>> itemImages;
  // Drawn over the scene, white with a varying alpha.
  std::weak_ptr<engine::Image> flashEffectRenderer;
  std::weak_ptr<engine::SceneObject> rechargePanel;
  std::weak_ptr<engine::Button> rechargeButton;
  std::weak_ptr<GameplaySelectItemScroller> gameplaySelectItemScroller;

  // "Taser 3" for item index 2; "Assets/SFX/Taser/Taser_3.wav".
  static std::string TemplateAddress(std::int32_t itemIndex);
  static std::string ZapSoundAddress(std::int32_t itemIndex);

  // Makes the screen ready for an item before it is shown: loads its sound, pictures and taser, fills
  // the strip, and refills the energy (without ads).
  void Init(std::int32_t itemIndex);
  // Hides this view and returns to the stun gun list.
  void ShowBackView();
  void OnClickToItem(const ClickToItemEvent& event);
  void Recharge(bool showAd);
  void ShowAds();
  void HideAds();
  void OnTick();
  void TryPulseDeviceTorch();
  void PlayTickHaptics();
  void EnsureFlashRendererReady();
  void SetFlashAlpha(float alpha);
  void StopFlashOverlay();
  void SetHoldUiMinimal(bool minimal);

  // The loads of an item; started without waiting. A load superseded by a later one (another item, or
  // the view hiding) drops what it brings.
  engine::Task<void> Setup(std::int32_t itemIndex);
  engine::Task<void> LoadItem(std::int32_t itemIndex);
  engine::Task<void> SpawnTaser(std::int32_t itemIndex);

  // The trigger, the recharge and back buttons, as their buttons call them.
  void OnTriggerDown();
  void OnTriggerUp();
  void OnRechargeClicked();
  void OnBackClicked();

  float PowerValue() const { return _powerValue; }
  float TickDelay() const { return _tickDelay; }
  float TickInterval() const { return _tickInterval; }
  bool IsHold() const { return _isHold; }
  std::int32_t CurrentItemIndex() const { return _currentItemIndex; }
  std::int32_t GameplayContentSwitchCount() const { return _gameplayContentSwitchCount; }
  const std::shared_ptr<const engine::SoundClip>& ActiveAudioClip() const { return _activeAudioClip; }
  std::int64_t ActiveAudioClipSource() const { return _activeAudioClipSource; }
  engine::SceneObject* TaserInstance() const;
  TaserController* Controller() const;

  // Makes the StunGun step of the item list open this screen with the tapped item.
  static void RegisterGameViewStep();

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void OnShowView();
  void OnHideView();
  void Deplete();
  void ApplySwitch(std::int32_t itemIndex, const SelectItemCellData& data);
  void StopZapSound();
  void StepFlashFade();
  bool IsCurrentLoad(std::uint64_t load) const { return load == _loadGeneration; }
  static IPelkoBridge* Bridge();

  engine::Task<void> RunSetup(std::int32_t itemIndex);
  engine::Task<void> RunLoadItem(std::int32_t itemIndex, std::uint64_t load);
  engine::Task<void> RunSpawnTaser(std::int32_t itemIndex, std::uint64_t load);

  float _powerValue = 0.0f;
  float _tickDelay = 0.0f;
  float _tickInterval = 0.1f;
  std::shared_ptr<const engine::SoundClip> _activeAudioClip;
  std::int32_t _currentItemIndex = 0;
  std::weak_ptr<engine::View> _viewRef;
  bool _isHold = false;
  std::int64_t _activeAudioClipSource = 0;
  std::optional<engine::SubscriptionGroup> _disposable;
  std::int32_t _gameplayContentSwitchCount = 0;
  double _nextDeviceTorchTime = 0.0;
  std::weak_ptr<TaserController> _taserController;
  std::weak_ptr<engine::SceneObject> _taserInstance;
  std::shared_ptr<AdsHelper> _adsHelper;

  // The running flash fade, on unscaled time: seconds left of how many.
  double _flashFadeLeft = 0.0;
  double _flashFadeDuration = 0.0;
  // Every LoadItem, and every hide, starts a new generation; a load applies its results only while its
  // own generation is the current one.
  std::uint64_t _loadGeneration = 0;

  engine::Subscription _showListener;
  engine::Subscription _hideListener;
};

}  // namespace quelmar

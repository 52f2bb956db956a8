#pragma once
// The hair clipper screen: the start button plays the item's buzz once, or again and again while the
// loop toggle is on, each play with a haptic pulse as long as the clip and a slow scale pulse of the
// item picture. The delay picker can put a countdown in front (shown as mm:ss, cancellable); the stop
// button ends everything at once; the item strip switches items, with an interstitial on every n-th
// switch.
//
// In loop mode each play is queued with the sound manager as the one before it starts, to begin on the
// very sample its overlap asks for; turning the loop off cancels the queued play and lets the current one
// run out. Where the sound cannot be queued, a delayed call starts it instead.
//
// Serials: every sequence start and every stop increments _playbackSerial, and each play's start and end
// callbacks carry the serial it began under, so the end of a stopped play changes nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/GameplaySelectItemScroller.h"
#include "app/sdk/AdsHelper.h"
#include "app/ui/CustomDropdownDO.h"
#include "engine/assets/SoundClip.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/Component.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/View.h"

namespace quelmar {

class HairClipperGameController : public engine::Component {
 public:
  static constexpr int ITEM_COUNT = 10;
  static constexpr float FALLBACK_PLAY_SECONDS = 6.0f;
  static const std::array<float, ITEM_COUNT> ItemDurations;

  static constexpr float HAPTIC_AMPLITUDE = 0.8f;
  static constexpr float HAPTIC_FREQUENCY = 0.6f;
  static constexpr double MIN_HAPTIC_SECONDS = 0.05;
  // In loop mode the next play starts this long before the current one ends: the clip's spin-down
  // and the next spin-up overlap, so the buzz runs on without a dip. The template may give each item
  // its own (the clips spin up and run down at their own pace); this is for items it leaves out.
  static constexpr double LOOP_OVERLAP_SECONDS = 0.3;
  static constexpr float PULSE_SCALE = 0.9f;
  static constexpr double PULSE_SECONDS = 0.5;
  static constexpr float REST_SCALE = 0.8f;
  static constexpr double REST_SECONDS = 0.16;
  static constexpr double COUNTDOWN_STEP_SECONDS = 1.0;

  // "Assets/SFX/Hair Clipper/Hair Clipper_{n}.wav", n = item index + 1.
  static std::string SoundAddress(std::int32_t itemIndex);
  // "{0:00}:{1:00}" of (seconds / 60, seconds mod 60): 75 gives "01:15".
  static std::string FormatCountdown(std::int32_t seconds);

  // Set in the template.
  std::weak_ptr<engine::Button> backButton;
  std::weak_ptr<engine::Button> startButton;
  std::weak_ptr<engine::Button> stopButton;
  std::weak_ptr<engine::Button> cancelButton;
  std::weak_ptr<engine::SceneObject> countdownGroup;
  std::weak_ptr<engine::Label> countdownText;
  std::weak_ptr<engine::Image> itemImage;
  std::weak_ptr<engine::Toggle> loopModeToggle;
  std::weak_ptr<CustomDropdownDO> timePickerDropdown;
  std::weak_ptr<GameplaySelectItemScroller> gameplaySelectItemScroller;
  // By item index: how long before a play's end the next one starts in loop mode.
  std::vector<double> loopOverlapSeconds;

  // The loop overlap of the current item.
  double LoopOverlapSeconds() const;

  // Gives the item list its step for the mode: the view's controller gets InitData(item index). Done
  // when a clipper view is composed; a later registration replaces the earlier one.
  static void RegisterGameViewStep();
  // Called by the item list before it shows this view.
  void InitData(std::int32_t index);
  void ShowBackView();
  void OnClickToItem(const ClickToItemEvent& event);

  void OnStartClicked();
  void OnStopClicked();
  void OnCancelClicked();

  void StopPlayback();
  void ResetToIdleControls();
  void SetCancelVisible(bool visible);
  void SetPlayingState(bool isPlaying);
  void UpdateCountdownText(std::int32_t seconds);
  void StopScalePulse();
  void PlayHairClipperIterationHaptics();
  void OnHairClipperOneShotEnded(std::int32_t serial);
  void OnHairClipperLoopClipEnded(std::int32_t serial);
  void ShowAds();
  void HideAds();

  // Started without waiting: the item's sound and picture, then the strip.
  void Setup(std::int32_t itemIndex);
  void LoadItem(std::int32_t itemIndex);

  std::int32_t CurrentIndex() const { return _currentIndex; }
  bool IsPlaying() const { return _isPlaying; }
  bool SequenceInProgress() const { return _sequenceInProgress; }
  std::int32_t PlaybackSerial() const { return _playbackSerial; }
  const std::shared_ptr<engine::SoundClip>& ActiveAudioClip() const { return _activeAudioClip; }
  std::int64_t CurrentSoundHandle() const { return _currentSoundHandle; }
  std::int32_t GameplayContentSwitchCount() const { return _gameplayContentSwitchCount; }
  const engine::TweenHandle& ScaleTween() const { return _scaleTween; }

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  engine::Task<void> PlaySequence();
  engine::Task<void> RunSetup(std::int32_t itemIndex, std::uint64_t load);
  engine::Task<void> RunLoadItem(std::int32_t itemIndex, std::uint64_t load);
  // The countdown, then the first play; throws OperationCanceledError when the countdown is cancelled.
  engine::Task<void> CountdownAndPlay(engine::CancellationToken token, std::int32_t serial);
  void PlayClip(std::int32_t serial, bool loop);
  // Queues the play after the current one (or, where it cannot be queued, calls for it when it is due).
  void QueueNextPlay(std::int32_t serial);
  void OnQueuedPlayStarted(std::int32_t serial, std::int64_t handle);
  void OnLoopToggled(bool on);
  // The end callback of a play: ends the sequence if that play is still the current one.
  std::function<void()> PlayEndCallback(std::int32_t serial, const std::shared_ptr<std::int64_t>& handle);
  void EndSequenceToIdle();
  void OnShowView();
  void OnHideView();
  void OnBackClicked();
  void ApplySwitch(const ClickToItemEvent& event);
  void SetButtonVisible(const std::weak_ptr<engine::Button>& button, bool visible);
  bool IsLoopOn() const;

  std::int32_t _currentIndex = 0;
  std::optional<engine::CancellationTokenSource> _cts;
  // Cancelled when the component is destroyed; every sequence's countdown is linked to it.
  engine::CancellationTokenSource _destroyCts;
  bool _isPlaying = false;
  bool _sequenceInProgress = false;
  std::weak_ptr<engine::View> _viewRef;
  std::optional<engine::SubscriptionGroup> _disposable;
  std::shared_ptr<engine::SoundClip> _activeAudioClip;
  std::int64_t _currentSoundHandle = 0;
  // The play before the current one, still spinning down under it in loop mode.
  std::int64_t _previousSoundHandle = 0;
  // The next play in loop mode, queued to start under the current one's spin-down.
  std::int64_t _queuedSoundHandle = 0;
  // Whether the running sequence began in loop mode: turning the loop back on resumes only such a one.
  bool _loopSequence = false;
  engine::TweenHandle _nextPlayCall;
  float _activeDuration = FALLBACK_PLAY_SECONDS;
  engine::TweenHandle _scaleTween;
  std::int32_t _playbackSerial = 0;
  std::int32_t _gameplayContentSwitchCount = 0;
  std::shared_ptr<AdsHelper> _adsHelper;

  // The running sequence. Owned here, so a sequence replaced by a newer one (a start right after a stop,
  // before the stopped countdown has woken) is abandoned instead of later resetting the newer one's
  // controls, and none outlives this component.
  engine::Task<void> _sequence;
  // Each load is numbered; a load that finishes after a newer one began is not applied.
  std::uint64_t _load = 0;
  engine::Subscription _showListener;
  engine::Subscription _hideListener;
  engine::Subscription _startClick;
  engine::Subscription _stopClick;
  engine::Subscription _cancelClick;
  engine::Subscription _backClick;
  engine::Subscription _loopToggled;
};

}  // namespace quelmar

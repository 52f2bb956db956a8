/*
 * Plays one clipper sound at a time, with an optional start delay, an optional overlapping loop,
 * haptics and a pulsing picture. InitData and item taps load an item's clip and picture; start
 * runs PlaySequence, which counts down and then calls PlayClip, and sound callbacks carry the loop
 * on or end it. Two counters guard the asynchronous parts: _load drops results of an earlier item,
 * _playbackSerial drops callbacks of an earlier sequence. Handles of the previous, current and
 * queued plays are kept, with 0 for none, so StopPlayback can silence them together.
 */
#include "app/modes/clipper/HairClipperGameController.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/home/GameViewInitializers.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/EventRouter.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"

namespace quelmar {
namespace {

// Looked up afresh on each use and not stored. Null means no singleton or no bridge, and callers
// must test for it.
IPelkoBridge* RootBridge() {
  GameSingleton* root = GameSingleton::TryInstance();
  return root != nullptr && root->HasNativeBridge() ? &root->NativeBridge() : nullptr;
}

bool RemoteBool(std::string_view key) {
  IPelkoBridge* bridge = RootBridge();
  return bridge != nullptr && bridge->GetRemoteConfigBoolValue(std::string(key));
}

// The fallback of 0 means "no interval" to OnClickToItem, so without a bridge no switch
// interstitial is shown.
std::int32_t RemoteInt(std::string_view key) {
  IPelkoBridge* bridge = RootBridge();
  return bridge != nullptr ? bridge->GetRemoteConfigIntValue(std::string(key)) : 0;
}

void SetObjectActive(const std::weak_ptr<engine::SceneObject>& object, bool active) {
  if (auto target = object.lock()) target->SetActive(active);
}

}  // namespace

// Stand-by lengths in seconds, one per item, used for haptics and loop timing when the loaded clip
// cannot tell its own length.
const std::array<float, HairClipperGameController::ITEM_COUNT> HairClipperGameController::ItemDurations = {
    6.0f, 6.0f, 6.0f, 6.0f, 6.0f, 6.0f, 6.0f, 6.0f, 6.0f, 6.0f};

// Item indices count from 0 and the file names from 1: index 0 gives "Hair Clipper_1.wav".
std::string HairClipperGameController::SoundAddress(std::int32_t itemIndex) {
  return "Assets/SFX/Hair Clipper/Hair Clipper_" + std::to_string(itemIndex + 1) + ".wav";
}

// 75 gives "01:15". Negative values are not handled here; the countdown passes only its remaining
// seconds, which stop at 0.
std::string HairClipperGameController::FormatCountdown(std::int32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

// Lets the code that opens a game view hand over the chosen item without knowing this class. The
// step captures no instance and finds the controller on the view it is given, so it does not
// depend on which controller registered it.
void HairClipperGameController::RegisterGameViewStep() {
  GameViewInitializers::Register(ModeType::HairClipper, [](engine::View& gameView, const SelectItemCellData& item) {
    if (auto* controller = gameView.Object().GetComponent<HairClipperGameController>()) {
      controller->InitData(item.ItemIndex);
    }
  });
}

void HairClipperGameController::OnCreated() {
  RegisterGameViewStep();
  // Turns a member function into a callback bound to this component's scope; the member pointer is
  // copied because the parameter does not outlive the call.
  auto handler = [this](void (HairClipperGameController::*step)()) {
    return Scope().Bind([this, step] { (this->*step)(); });
  };
  if (auto* view = GetComponent<engine::View>()) {
    _viewRef = engine::WeakRef(*view);
    _showListener = view->onShowBegin.Subscribe(handler(&HairClipperGameController::OnShowView));
    _hideListener = view->onHideBegin.Subscribe(handler(&HairClipperGameController::OnHideView));
  }
  if (auto button = startButton.lock())
    _startClick = button->onClick.Subscribe(handler(&HairClipperGameController::OnStartClicked));
  if (auto button = stopButton.lock())
    _stopClick = button->onClick.Subscribe(handler(&HairClipperGameController::OnStopClicked));
  if (auto button = cancelButton.lock()) {
    _cancelClick = button->onClick.Subscribe(handler(&HairClipperGameController::OnCancelClicked));
  }
  if (auto button = backButton.lock())
    _backClick = button->onClick.Subscribe(handler(&HairClipperGameController::OnBackClicked));
  if (auto toggle = loopModeToggle.lock())
    _loopToggled = toggle->onValueChanged.Subscribe(Scope().Bind([this](bool on) { OnLoopToggled(on); }));
  // Starts with the countdown and the cancel button hidden, whatever the template has set.
  SetPlayingState(false);
}

// Disabling must silence the component too: sounds and haptics are played by shared players that
// live outside this object.
void HairClipperGameController::OnDisabled() { StopPlayback(); }

void HairClipperGameController::OnDestroyed() {
  // Cancelled first: the running sequence waits on a token linked to this source, so a countdown
  // in progress ends instead of playing later.
  _destroyCts.Cancel();
  if (_cts) _cts->Dispose();
  _sequence = {};
  _showListener.Dispose();
  _hideListener.Dispose();
  _startClick.Dispose();
  _stopClick.Dispose();
  _cancelClick.Dispose();
  _backClick.Dispose();
  _loopToggled.Dispose();
  _disposable.reset();
}

void HairClipperGameController::InitData(std::int32_t index) {
  _currentIndex = index;
  Setup(index);
}

// Each load takes the next number, and a load that finds a higher number in _load has been
// overtaken. Setup also fills the item strip; LoadItem is for a switch within a strip that is
// already filled.
void HairClipperGameController::Setup(std::int32_t itemIndex) { RunSetup(itemIndex, ++_load).Forget(); }

void HairClipperGameController::LoadItem(std::int32_t itemIndex) { RunLoadItem(itemIndex, ++_load).Forget(); }

engine::Task<void> HairClipperGameController::RunSetup(std::int32_t itemIndex, std::uint64_t load) {
  co_await RunLoadItem(itemIndex, load);
  // The wait above may outlast the component, so this is checked before the strip is used.
  if (IsDestroyed()) co_return;
  if (auto strip = gameplaySelectItemScroller.lock()) {
    strip->SetData(ModeType::HairClipper, itemIndex).Forget();
  }
}

engine::Task<void> HairClipperGameController::RunLoadItem(std::int32_t itemIndex, std::uint64_t load) {
  {
    // Cleared before the wait, so a start during loading cannot play the previous item's sound. A
    // start without delay then finds no clip and goes back to idle, while a countdown may give the
    // load time to finish.
    _activeAudioClip = nullptr;
    // An index outside the table still plays for the common fallback length.
    _activeDuration = itemIndex >= 0 && itemIndex < ITEM_COUNT ? ItemDurations[static_cast<std::size_t>(itemIndex)]
                                                               : FALLBACK_PLAY_SECONDS;
  }
  auto clip =
      co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(SoundAddress(itemIndex), AssetGroup::HairClipper);
  {
    // If item 4 is tapped while item 2 is loading, the load of item 2 finds a newer number here
    // and leaves without touching the clip. The same check follows the picture load.
    if (IsDestroyed() || _load != load) co_return;
    _activeAudioClip = std::move(clip);
  }
  auto picture =
      co_await AtlasSpriteHelper::GetItemPreviewSprite(ModeType::HairClipper, itemIndex + 1, AssetGroup::UI_Common);
  if (IsDestroyed() || _load != load) co_return;
  if (auto image = itemImage.lock()) {
    // A missing picture clears the image rather than leaving the previous item's.
    image->SetSprite(picture, true);
  }
  // A sequence started while the item was loading keeps its stop and cancel buttons.
  if (_sequenceInProgress) co_return;
  SetButtonVisible(stopButton, false);
  SetButtonVisible(startButton, true);
  SetCancelVisible(false);
}

void HairClipperGameController::OnStartClicked() {
  if (_sequenceInProgress || _isPlaying) return;
  // Set before the sequence starts, so it also covers the countdown, when _isPlaying is still
  // false.
  _sequenceInProgress = true;
  auto picker = timePickerDropdown.lock();
  if (picker) {
    const std::int32_t delay = picker->GetCurrentTimeInSeconds();
    if (delay > 0) {
      SetObjectActive(countdownGroup, true);
      UpdateCountdownText(delay);
      SetCancelVisible(true);
    }
  }
  _sequence = PlaySequence();
  // A sequence that ended inside the call (no clip) has already put the controls back to idle.
  if (!_sequenceInProgress) return;
  SetButtonVisible(stopButton, true);
  SetButtonVisible(startButton, false);
}

// Gives each run its own cancel source and serial. The token ends a countdown that is waiting; the
// serial makes sound callbacks of earlier runs harmless, since those cannot be cancelled through
// the token.
engine::Task<void> HairClipperGameController::PlaySequence() {
  if (_cts) {
    _cts->Cancel();
    _cts->Dispose();
  }
  _cts.emplace();
  // Linked, so that either StopPlayback or the destruction of the component ends the wait.
  engine::CancellationTokenSource linked =
      engine::CancellationTokenSource::CreateLinked({_cts->Token(), _destroyCts.Token()});
  const std::int32_t serial = ++_playbackSerial;
  try {
    co_await CountdownAndPlay(linked.Token(), serial);
  } catch (const engine::OperationCanceledError&) {
    // A cancel is a normal end and is not logged; other failures are logged and lead to the same
    // idle state.
    EndSequenceToIdle();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[HairClipper] PlaySequence: ") + error.what());
    EndSequenceToIdle();
  }
  linked.Dispose();
}

engine::Task<void> HairClipperGameController::CountdownAndPlay(engine::CancellationToken token, std::int32_t serial) {
  auto picker = timePickerDropdown.lock();
  const std::int32_t delay = picker ? picker->GetCurrentTimeInSeconds() : 0;
  // Released before the waits, so a countdown does not keep the picker alive. The delay is read
  // once, and changes to the picker during the countdown do not affect it.
  picker.reset();
  if (delay >= 1) {
    SetObjectActive(countdownGroup, true);
    // A delay of 3 shows 00:03, 00:02 and 00:01 for one step each, then 00:00. The loop tests at
    // its end, which is fine because the delay is at least 1 here.
    std::int32_t remaining = delay;
    do {
      UpdateCountdownText(remaining);
      co_await engine::Delay(COUNTDOWN_STEP_SECONDS, engine::DelayType::Scaled, token);
      remaining -= 1;
    } while (remaining >= 1);
    UpdateCountdownText(0);
  }
  // Cancel is offered only during the countdown; from here on the stop button ends the play.
  SetCancelVisible(false);
  SetObjectActive(countdownGroup, false);
  if (!_activeAudioClip) {
    EndSequenceToIdle();
    co_return;
  }
  // Must precede the play, because OnLoopToggled ignores the toggle while _isPlaying is false.
  SetPlayingState(true);
  // Remembers how the sequence began. Turning the loop on during a play that started without it
  // does not extend that play.
  _loopSequence = IsLoopOn();
  PlayClip(serial, _loopSequence);
  PlayHairClipperIterationHaptics();
  // A settling tween of the last stop may still be running on the same picture.
  if (_scaleTween.IsActive()) _scaleTween.Kill();
  if (auto image = itemImage.lock()) {
    _scaleTween = engine::Tween::Scale(image->Object(), PULSE_SCALE, PULSE_SECONDS);
    _scaleTween.SetEase(engine::Ease::Linear).SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Yoyo);
  }
}

// OnStartClicked reads the flag cleared here to learn that the sequence ended inside its own call,
// and then leaves the controls as this method has set them.
void HairClipperGameController::EndSequenceToIdle() {
  _sequenceInProgress = false;
  SetPlayingState(false);
  ResetToIdleControls();
}

bool HairClipperGameController::IsLoopOn() const {
  auto toggle = loopModeToggle.lock();
  return toggle && toggle->IsOn();
}

// The sound's handle is known only after the play call returns, while the callback has to be
// passed into that call. The shared value bridges this: it starts at 0, the caller fills it in,
// and the callback reads it when the play ends.
std::function<void()> HairClipperGameController::PlayEndCallback(std::int32_t serial,
                                                                 const std::shared_ptr<std::int64_t>& handle) {
  // A play ends the sequence only while it is still the current one: in loop mode the next play has
  // taken over before this one's spin-down is over.
  return Scope().Bind([this, serial, handle] {
    if (_currentSoundHandle == *handle) OnHairClipperOneShotEnded(serial);
  });
}

void HairClipperGameController::PlayClip(std::int32_t serial, bool loop) {
  auto handle = std::make_shared<std::int64_t>(0);
  // In a loop the earlier play may still be sounding out, so its handle is kept for StopPlayback.
  _previousSoundHandle = _currentSoundHandle;
  _currentSoundHandle =
      engine::SoundManager::Instance().PlayOneShot(_activeAudioClip, 1.0f, PlayEndCallback(serial, handle));
  *handle = _currentSoundHandle;
  // Handle 0 means that nothing was played, so there is no play to attach a next one to.
  if (loop && _currentSoundHandle != 0) QueueNextPlay(serial);
}

// Places the next play so that it overlaps the end of the current one: a clip of 6.0 seconds with
// an overlap of 0.5 gets an offset of 5.5. The lower bound keeps an overlap longer than the clip
// from giving a negative offset. Callers must have checked that a clip is loaded.
void HairClipperGameController::QueueNextPlay(std::int32_t serial) {
  const double length = _activeAudioClip->LengthSeconds().value_or(_activeDuration);
  const double offset = std::max(length - LoopOverlapSeconds(), MIN_HAPTIC_SECONDS);
  auto handle = std::make_shared<std::int64_t>(0);
  *handle = engine::SoundManager::Instance().PlayOneShotAfter(
      _currentSoundHandle, _activeAudioClip, offset, 1.0f,
      Scope().Bind([this, serial, handle] { OnQueuedPlayStarted(serial, *handle); }), PlayEndCallback(serial, handle));
  _queuedSoundHandle = *handle;
  // A leftover delayed call would start a play of its own beside the one just queued.
  if (_nextPlayCall.IsActive()) _nextPlayCall.Kill();
  _nextPlayCall = {};
  if (_queuedSoundHandle != 0) return;
  // Not queued (a backend that cannot place a sound ahead): the next play starts when it is due.
  _nextPlayCall =
      engine::Tween::DelayedCall(offset, [this, serial] { OnHairClipperLoopClipEnded(serial); }).Owned(*this);
}

// Moves the handles on by one when the queued sound begins: current becomes previous, queued
// becomes current. It then queues the next play, so the loop stays one play ahead. A start
// belonging to a stopped sequence or to a replaced queue entry is ignored.
void HairClipperGameController::OnQueuedPlayStarted(std::int32_t serial, std::int64_t handle) {
  if (serial != _playbackSerial || handle != _queuedSoundHandle) return;
  _queuedSoundHandle = 0;
  _previousSoundHandle = _currentSoundHandle;
  _currentSoundHandle = handle;
  PlayHairClipperIterationHaptics();
  if (IsLoopOn() && _activeAudioClip) QueueNextPlay(serial);
}

void HairClipperGameController::OnLoopToggled(bool on) {
  if (!_isPlaying) return;
  if (!on) {
    // The current play runs to its end, which ends the sequence; the one queued after it never starts.
    if (_queuedSoundHandle != 0) engine::SoundManager::Instance().Stop(_queuedSoundHandle);
    // A pending delayed call is left to fire, as OnHairClipperLoopClipEnded checks the toggle
    // itself. If the loop is turned on again before that, the same call carries it on, which is
    // why the test below queues nothing while one is active.
    _queuedSoundHandle = 0;
    return;
  }
  // Back on before the current play has run out: the loop goes on from it.
  if (_loopSequence && _queuedSoundHandle == 0 && !_nextPlayCall.IsActive() && _currentSoundHandle != 0 &&
      _activeAudioClip && engine::SoundManager::Instance().IsPlaying(_currentSoundHandle)) {
    QueueNextPlay(_playbackSerial);
  }
}

double HairClipperGameController::LoopOverlapSeconds() const {
  // The table of overlaps may be shorter than the item list; items beyond its end use the common
  // value.
  if (_currentIndex >= 0 && static_cast<std::size_t>(_currentIndex) < loopOverlapSeconds.size()) {
    return loopOverlapSeconds[static_cast<std::size_t>(_currentIndex)];
  }
  return LOOP_OVERLAP_SECONDS;
}

// Continues the loop where sounds cannot be queued. It is called at the offset worked out in
// QueueNextPlay, so the current clip may still be sounding when the next one starts.
void HairClipperGameController::OnHairClipperLoopClipEnded(std::int32_t serial) {
  if (serial != _playbackSerial) return;
  // With the loop turned off the current play runs to its end, which ends the sequence.
  if (!IsLoopOn() || !_activeAudioClip) return;
  PlayHairClipperIterationHaptics();
  PlayClip(serial, true);
}

void HairClipperGameController::OnHairClipperOneShotEnded(std::int32_t serial) {
  if (serial != _playbackSerial) return;
  engine::HapticsPlayer::Instance().Stop();
  StopScalePulse();
  // The handles are only cleared, not stopped: the last play has run out by itself.
  _currentSoundHandle = 0;
  _previousSoundHandle = 0;
  _queuedSoundHandle = 0;
  _sequenceInProgress = false;
  SetPlayingState(false);
  SetButtonVisible(startButton, true);
  SetButtonVisible(stopButton, false);
}

void HairClipperGameController::PlayHairClipperIterationHaptics() {
  double length = _activeDuration;
  if (_activeAudioClip) length = _activeAudioClip->LengthSeconds().value_or(_activeDuration);
  // Haptics are started anew for each play and last as long as its clip, with a lower bound for
  // very short ones.
  engine::HapticsPlayer::Instance().Play(HAPTIC_AMPLITUDE, HAPTIC_FREQUENCY, std::max(length, MIN_HAPTIC_SECONDS));
}

// Ends whatever is going on, countdown or play, and may be called when nothing is. It leaves the
// start and stop buttons alone, so callers that stay on the item restore them with
// ResetToIdleControls, and an item switch does so when its load is done.
void HairClipperGameController::StopPlayback() {
  _sequenceInProgress = false;
  // Raised before the sounds are stopped, so an end callback arriving because of the stop already
  // counts as outdated.
  ++_playbackSerial;
  if (_cts && !_cts->IsCancellationRequested()) _cts->Cancel();
  if (_nextPlayCall.IsActive()) _nextPlayCall.Kill();
  _nextPlayCall = {};
  // All three are needed: in a loop the previous play may still be fading under the current one
  // while the next is already queued.
  for (std::int64_t* handle : {&_previousSoundHandle, &_currentSoundHandle, &_queuedSoundHandle}) {
    if (*handle != 0) engine::SoundManager::Instance().Stop(*handle);
    *handle = 0;
  }
  engine::HapticsPlayer::Instance().Stop();
  StopScalePulse();
  SetPlayingState(false);
}

void HairClipperGameController::StopScalePulse() {
  if (_scaleTween.IsActive()) _scaleTween.Kill();
  _scaleTween = {};
  auto image = itemImage.lock();
  if (!image) return;
  engine::SceneObject& node = image->Object();
  const engine::Vec3 rest{REST_SCALE, REST_SCALE, REST_SCALE};
  const engine::Vec3 delta = node.GetTransform().localScale - rest;
  // Compares the squared distance, so the limit is 0.01 in scale. Being 0.005 off on each axis
  // gives 0.000075 and snaps to rest; 0.01 off on each axis gives 0.0003 and is animated.
  if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z <= 0.0001f) {
    node.GetTransform().localScale = rest;
    return;
  }
  _scaleTween = engine::Tween::Scale(node, rest, REST_SECONDS);
  // The completion callback compares with this copy, so it clears the member only while that still
  // holds the settling tween and not a newer pulse.
  const engine::TweenHandle settling = _scaleTween;
  _scaleTween.SetEase(engine::Ease::OutQuad)
      .OnComplete([this, settling] {
        if (_scaleTween == settling) _scaleTween = {};
      })
      .Owned(*this);
}

void HairClipperGameController::SetPlayingState(bool isPlaying) {
  _isPlaying = isPlaying;
  // The countdown is hidden in both cases, since it belongs to the time before a play. The start
  // and stop buttons are left to the callers.
  SetObjectActive(countdownGroup, false);
  if (!isPlaying) SetCancelVisible(false);
}

void HairClipperGameController::UpdateCountdownText(std::int32_t seconds) {
  if (auto label = countdownText.lock()) label->text = FormatCountdown(seconds);
}

void HairClipperGameController::SetButtonVisible(const std::weak_ptr<engine::Button>& button, bool visible) {
  if (auto target = button.lock()) target->Object().SetActive(visible);
}

void HairClipperGameController::SetCancelVisible(bool visible) { SetButtonVisible(cancelButton, visible); }

void HairClipperGameController::ResetToIdleControls() {
  SetButtonVisible(startButton, true);
  SetButtonVisible(stopButton, false);
  SetCancelVisible(false);
}

void HairClipperGameController::OnStopClicked() {
  StopPlayback();
  ResetToIdleControls();
}

void HairClipperGameController::OnCancelClicked() {
  StopPlayback();
  // The difference from stop: the chosen delay is dropped as well, so the next start plays at
  // once.
  if (auto picker = timePickerDropdown.lock()) picker->ResetPlayDelayToOff();
  ResetToIdleControls();
}

void HairClipperGameController::ShowAds() {
  _adsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  _adsHelper->ShowStaticAds(AdsHelper::AD_BANNER);
  _adsHelper->ShowNativeAdsByRemoteKey(GameConstants::RK_NATIVE_INGAME);
}

void HairClipperGameController::HideAds() {
  _adsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  _adsHelper->HideStaticAds();
}

void HairClipperGameController::OnShowView() {
  // These subscriptions last from one show to the next hide. Clearing them first prevents an item
  // tap from being handled twice if the view is shown again without a hide.
  if (_disposable) {
    _disposable->Clear();
  } else {
    _disposable.emplace();
  }
  _disposable->Add(engine::EventRouter::Default().Subscribe<ClickToItemEvent>(
      Scope().Bind([this](const ClickToItemEvent& event) { OnClickToItem(event); })));
  // The interval between switch interstitials is counted afresh for each showing of the view.
  _gameplayContentSwitchCount = 0;
  if (GameSingleton* root = GameSingleton::TryInstance()) {
    root->InGameView = true;
    _disposable->Add(root->IsShowingFullScreen.Subscribe(Scope().Bind([this](const bool& showingFullScreen) {
      // The banner and native ad are asked for again whenever the full-screen state is reported as
      // over.
      if (!showingFullScreen) ShowAds();
    })));
  }
}

void HairClipperGameController::OnHideView() {
  HideAds();
  if (GameSingleton* root = GameSingleton::TryInstance()) root->InGameView = false;
  _disposable.reset();
}

void HairClipperGameController::OnBackClicked() {
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "",
                                                        ButtonGuardClickHandler::TAP_LOCK_SECONDS)) {
    return;
  }
  // Comes before the interstitial, so no clipper sound or vibration goes on underneath it.
  StopPlayback();
  const std::string key(GameConstants::RK_INTER_INGAME_CATEGORY);
  if (!RemoteBool(key)) {
    ShowBackView();
    return;
  }
  // The continuation may run after this view is gone (a scene reload during the interstitial).
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE,
                                                               Scope().Bind([this] { ShowBackView(); }), key);
}

void HairClipperGameController::ShowBackView() {
  if (auto view = _viewRef.lock()) view->Hide();
  engine::View* list = ServiceLocator::Instance().Resolve<SimpleViewController>().GetView(
      std::string(GameConstants::SELECT_PREVIEW_VIEW_NAME));
  if (list == nullptr) {
    engine::Log::Warning("[HairClipper] The item list view is not registered");
    return;
  }
  if (auto* controller = list->Object().GetComponent<PreviewSelectItemViewController>()) {
    // The list has to know its mode before it is shown.
    controller->SetMode(ModeType::HairClipper);
  }
  list->Show();
}

void HairClipperGameController::OnClickToItem(const ClickToItemEvent& event) {
  const std::int32_t selected = event.Data.ItemIndex;
  // A tap on the item already chosen does not interrupt a play and does not count as a switch.
  if (selected == _currentIndex) return;
  StopPlayback();
  _gameplayContentSwitchCount += 1;
  const std::int32_t every = RemoteInt(GameConstants::RK_INTER_CLIPPER_CONTENT_SWITCH);
  IPelkoBridge* bridge = RootBridge();
  GameSingleton* root = GameSingleton::TryInstance();
  // With an interval of 3, the 3rd, 6th and 9th switch qualify. Testing for at least 1 first also
  // keeps the modulo from dividing by 0. The count goes up even if no ad is ready, so a 3rd switch
  // without one is followed by the next try at the 6th.
  if (every >= 1 && _gameplayContentSwitchCount % every == 0 && !GameConstants::ADS_OFF &&
      RemoteBool(GameConstants::RK_INTER_INGAME) && bridge != nullptr && bridge->IsInterAdsAvailable() &&
      root != nullptr && !root->IsPreloadInterAds) {
    // The switch itself waits for the interstitial. The event is captured by value because the
    // reference does not outlive this call.
    ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::ADS_REQUEST_CODE_CLIPPER_CONTENT_SWITCH,
                                                                 Scope().Bind([this, event] { ApplySwitch(event); }));
    return;
  }
  ApplySwitch(event);
}

void HairClipperGameController::ApplySwitch(const ClickToItemEvent& event) {
  // Changed only here, so the old item stays current until the interstitial is over. Loop overlap
  // and the same-item test both depend on this index.
  _currentIndex = event.Data.ItemIndex;
  LoadItem(_currentIndex);
  if (auto strip = gameplaySelectItemScroller.lock()) strip->UpdateSelection(_currentIndex);
  ServiceLocator::Instance().Resolve<AnalyticHelper>().PlayContentEvent(
      AnalyticHelper::BuildPlayContentNameFromModeDisplay(event.Data.Type, event.Data.DisplayIndex));
}

}  // namespace quelmar

/*
 * Drives a bomb round: choose a time, count it down, explode, reset. The chosen time stays in
 * _numTime while the ShowCountDownTimer routine counts its own copy, so a cancel can show the
 * chosen time again without further bookkeeping. _canClick admits one start per round, and
 * _isRunning blocks time changes and keeps the routine going. The routine opens the explosion
 * popup, whose close callback leads through OnPopupClosed to ResetGameForReplay. Init, SpawnToy
 * and the show event prepare this; the hide event kills the routine and releases the video.
 */
#include "app/modes/bomb/BombGameViewController.h"

#include <string_view>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetLoader.h"
#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/TimingHelper.h"
#include "app/core/UIButtonExtensions.h"
#include "app/modes/bomb/BombExplosionPopup.h"
#include "app/services/settings/SettingPopup.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "app/views/SimpleViewController.h"
#include "engine/assets/VideoClip.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/tween/Tween.h"

namespace quelmar {
namespace {

constexpr engine::LogColor EXPLOSION_LOG_COLOR{255, 235, 4};

// Asks for the lock and takes it in one step. The add, subtract, start and cancel handlers share
// this group, so a tap on one of them also blocks the others for 0.35 seconds.
bool TryLockSystem() {
  return ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "",
                                                          BombGameViewController::TAP_LOCK_SECONDS);
}

void SetActive(const std::weak_ptr<engine::SceneObject>& object, bool active) {
  if (auto target = object.lock()) target->SetActive(active);
}

void SetButtonActive(const std::weak_ptr<engine::Button>& button, bool active) {
  if (auto target = button.lock()) target->Object().SetActive(active);
}

}  // namespace

// Ids count from 0 and the addresses from 1, so id 0 gives "Bomb 1". It reads the stored
// SoundConfig, not the argument of SpawnToy, so the config must be stored before the spawn.
std::string BombGameViewController::PathLoadVisual() const { return "Bomb " + std::to_string(SoundConfig.id + 1); }

void BombGameViewController::OnGameViewCreated() {
  auto* view = GetComponent<engine::View>();
  if (view == nullptr) return;
  view->onHidden.Subscribe(Scope(), [] { engine::SoundManager::Instance().StopAllEffects(); });
  // The inner handler copies the member pointer, since the parameters of this helper are gone by
  // the time a click arrives. A button that is not set in the template is skipped.
  auto bind = [&](const std::weak_ptr<engine::Button>& button, void (BombGameViewController::*action)()) {
    if (auto target = button.lock()) {
      UIButtonExtensions::AddClickEvent(*target, engine::TriggerKind::PointerClick,
                                        Scope().Bind([this, action] { (this->*action)(); }));
    }
  };
  bind(startButton, &BombGameViewController::StartGamePlay);
  bind(addTimeButton, &BombGameViewController::AddTime);
  bind(subTimeButton, &BombGameViewController::SubtractTime);
  bind(cancelCountdownButton, &BombGameViewController::CancelCountdown);
  // The beep is part of the view, like its buttons: loaded once when the view wakes.
  if (timeBeep.IsSet()) {
    LoadBeep(timeBeep).Then(Scope().Token(), [this](std::shared_ptr<engine::SoundClip> loaded) {
      if (loaded) _timeBeep = std::move(loaded);
    });
  }
}

// Static, and with the reference taken by value, so the coroutine uses nothing of the view while
// it waits; only the continuation in OnGameViewCreated, tied to the scope's token, writes to the
// view.
engine::Task<std::shared_ptr<engine::SoundClip>> BombGameViewController::LoadBeep(engine::AssetReference clip) {
  try {
    co_return co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(std::move(clip), AssetGroup::SFX);
  } catch (const std::exception&) {
    co_return nullptr;  // the loader has logged it; the countdown runs silent
  }
}

void BombGameViewController::OnGameViewDestroyed() { _disposables.reset(); }

void BombGameViewController::Init(const quelmar::SoundConfig& soundConfig) {
  engine::Log::Info("Init BombGameView");
  GameViewController::Init(soundConfig);
  _numTime = INITIAL_TIME;
  _isRunning = false;
  SetActive(countDownGameUI, false);
  // Does nothing while no bomb is attached, so Init may run before the spawn.
  RefreshTimeText(INITIAL_TIME);
  ActivateButton(true);
}

engine::Task<void> BombGameViewController::SpawnToy(quelmar::SoundConfig soundConfig) {
  // No catch here: a failing spawn goes to the report of unobserved failures and the mini loading stays.
  const std::string address = PathLoadVisual();
  engine::SceneObject* instance = co_await AssetLoader::KeepFor(
      Scope().Token(),
      ServiceLocator::Instance().Resolve<AssetLoader>().InstantiateAssetAsyncU(
          engine::AssetKey(address), AssetTag::GameplayScene, engine::Vec3{0, SPAWN_HEIGHT, 0}, nullptr));
  if (instance == nullptr) throw engine::InvalidOperationError("'" + address + "' gave no object");
  auto* toy = instance->GetComponent<quelmar::ToyController>();
  if (toy == nullptr) throw engine::InvalidOperationError("'" + address + "' has no ToyController");
  ToyController = engine::WeakRef(*toy);
  // The object is created at height 1.5; for a bomb, this Init then sets its height to 1.25.
  toy->Init(soundConfig);
  ServiceLocator::Instance().Resolve<SimpleViewController>().HideMiniLoading();
  // A toy of another type leaves the bomb reference empty, and the timer text and the scaling are
  // then skipped.
  auto* bomb = dynamic_cast<BombController*>(toy);
  _bombController = bomb != nullptr ? engine::WeakRef(*bomb) : std::weak_ptr<BombController>();
  // Read before any tween touches the object, as this is the size that cancel and reset return to.
  // Only x is kept and later used for all three axes, so the template's scale has to be uniform.
  _baseScale = instance->GetTransform().localScale.x;
  // Script paths start at the view; the bomb lives at the scene's root, so the view links it.
  if (auto view = ViewRef.lock()) view->Object().AddLinkedObject(instance->shared_from_this());
}

void BombGameViewController::RefreshTimeText(int numTime) {
  if (auto bomb = _bombController.lock()) bomb->RefreshTimeText(numTime);
}

void BombGameViewController::ActivateButton(bool isActivate) {
  SetButtonActive(startButton, isActivate);
  SetButtonActive(addTimeButton, isActivate);
  SetButtonActive(subTimeButton, isActivate);
  SetActive(textTutorial, isActivate);
}

void BombGameViewController::AddTime() {
  // The lock is tried first, so even a tap refused because the countdown runs uses up the 0.35
  // seconds.
  if (!TryLockSystem() || _isRunning) return;
  _numTime += TIME_STEP;
  RefreshTimeText(_numTime);
}

void BombGameViewController::SubtractTime() {
  // A time of 10 goes down to 5 and a time of 5 is refused. With steps of 5 from a start of 5, the
  // time stays a multiple of 5.
  if (!TryLockSystem() || _isRunning || _numTime <= INITIAL_TIME) return;
  _numTime -= TIME_STEP;
  RefreshTimeText(_numTime);
}

void BombGameViewController::ScaleBomb(float scale) {
  auto bomb = _bombController.lock();
  if (!bomb) return;
  engine::SceneObject& object = bomb->Object();
  // A cancel soon after a start would otherwise leave the growing and the shrinking tween working
  // on the same scale.
  engine::Tween::Kill(&object);
  engine::Tween::Scale(object, scale, SCALE_SECONDS).SetEase(engine::Ease::InOutSine);
}

void BombGameViewController::StartGamePlay() {
  // _isRunning already falls when the display reaches 1, so _canClick is what keeps a second start
  // out until a cancel, the popup's close or a new show of the view.
  if (!TryLockSystem() || !_canClick) return;
  _canClick = false;
  _isRunning = true;
  // Kept for ResetGameForReplay, which offers the same time again after the explosion.
  _timeToAdd = _numTime;
  ActivateButton(false);
  SetActive(countDownGameUI, true);
  // Adds to the present scale: a bomb at 1.0 grows to 1.05.
  if (auto bomb = _bombController.lock()) ScaleBomb(bomb->Object().GetTransform().localScale.x + GROW_SCALE);
  auto& routines = GetEngine().Routines();
  routines.Kill(_countdownHandle);
  _countdownHandle = routines.Run(ShowCountDownTimer(_numTime), Scope().Token());
}

// With 5 chosen, the display shows 4, 3, 2 and 1 after about 1, 2, 3 and 4 seconds; the popup
// opens at 4.5, the bomb goes off at 5.0 and is hidden at 5.2. The end is triggered by reaching
// exactly 1 after a step down, so the starting value must be at least 2; the lowest time of 5
// meets this.
engine::Routine BombGameViewController::ShowCountDownTimer(int timeToDisplay) {
  co_await engine::WaitForSeconds(TICK_SECONDS);
  while (true) {
    if (!_isRunning) co_return;
    // The remaining time is left alone during a pause and the flag is read again every 0.05
    // seconds, so the next step follows within about one poll after the pause ends, not after a
    // new full second.
    if (_isPaused) {
      engine::Log::Info("BombGameView - Pause Is Displaying");
      co_await engine::WaitForSeconds(PAUSE_POLL_SECONDS);
      continue;
    }
    if (timeToDisplay > 0) {
      timeToDisplay -= 1;
      RefreshTimeText(timeToDisplay);
      PlaySound();
      if (timeToDisplay == 1) {
        // Cleared before the waits, so that the check at the top of the loop ends the routine
        // after the explosion. A cancel during these waits kills the routine itself, and the popup
        // or explosion still ahead does not happen.
        _isRunning = false;
        co_await engine::WaitForSeconds(POPUP_DELAY_SECONDS);
        OpenExplosionPopup();
        co_await engine::WaitForSeconds(EXPLOSION_DELAY_SECONDS);
        SetActive(countDownGameUI, false);
        ExplosionBomb();
        // Runs beside the routine on its own timer. The callback holds a weak copy of the toy
        // reference and nothing of the view, so a toy that is gone by then is skipped.
        TimingHelper::WaitThenInvoke(
            HIDE_BOMB_DELAY_SECONDS,
            [bomb = ToyController] {
              if (auto target = bomb.lock()) target->Object().SetActive(false);
            },
            Scope().Token());
        co_await engine::WaitForSeconds(TICK_SECONDS);
        continue;  // the first check finds the countdown over
      }
    }
    co_await engine::WaitForSeconds(TICK_SECONDS);
  }
}

void BombGameViewController::OpenExplosionPopup() {
  CustomUIPopup* popup = CustomUIPopup::FromDatabase(std::string(GameConstants::POPUP_BOMB_EXPLOSION_NAME));
  if (popup == nullptr) return;
  if (auto* explosion = popup->GetComponent<BombExplosionPopup>()) {
    // Set before the popup goes on the stack, so the callback is in place however soon the popup
    // hides.
    explosion->SetOnCloseCallback(Scope().Bind([this] { OnPopupClosed(); }));
  }
  PopupStackManager::AddPopupToStack(popup, KeepCurrent{}, EXPLOSION_POPUP_SORTING_ORDER,
                                     std::string(PopupStackManager::DEFAULT_CATEGORY));
}

void BombGameViewController::ExplosionBomb() {
  engine::Log::Info(engine::Log::Colored("Bommmmmm:", EXPLOSION_LOG_COLOR));
  engine::HapticsPlayer::Instance().Play(HAPTIC_AMPLITUDE, HAPTIC_FREQUENCY, HAPTIC_SECONDS);
  // The torch needs the native bridge; without it the explosion is haptics only.
  if (GameSingleton* root = GameSingleton::TryInstance(); root != nullptr && root->HasNativeBridge()) {
    root->NativeBridge().ActiveFlashLight();
  }
}

void BombGameViewController::OnPopupClosed() {
  // The explosion has hidden the toy, so it must be active again before the next round.
  if (auto bomb = ToyController.lock()) bomb->Object().SetActive(true);
  ResetGameForReplay();
  // The explosion popup hid all ads when it opened, so the view has to ask for its own again.
  ShowAds();
}

void BombGameViewController::ResetGameForReplay() {
  _isRunning = false;
  _numTime = _timeToAdd;
  _canClick = true;
  SetActive(countDownGameUI, false);
  if (auto bomb = _bombController.lock()) {
    // The scale is set directly here, and a grow tween still running would overwrite it, so the
    // tween is killed first.
    engine::Tween::Kill(&bomb->Object());
    bomb->Object().GetTransform().localScale = {_baseScale, _baseScale, _baseScale};
    bomb->RefreshTimeText(_numTime);
  }
  ActivateButton(true);
}

void BombGameViewController::CancelCountdown() {
  if (!TryLockSystem()) return;
  // Killed first, so no further tick can beep or change the display while the rest is put back.
  GetEngine().Routines().Kill(_countdownHandle);
  _isRunning = false;
  _canClick = true;
  engine::SoundManager::Instance().StopAllEffects();
  SetActive(countDownGameUI, false);
  // Unlike the reset after an explosion, the bomb is still in sight here, so it shrinks back over
  // 0.3 seconds instead of jumping.
  ScaleBomb(_baseScale);
  RefreshTimeText(_numTime);
  ActivateButton(true);
}

void BombGameViewController::PlaySound() {
  // Cuts off what is left of the previous beep, so beeps do not pile up from tick to tick.
  engine::SoundManager::Instance().StopAllEffects();
  engine::SoundManager::Instance().PlayOneShot(_timeBeep);
}

void BombGameViewController::OnShowGameView() {
  _canClick = true;
  engine::Log::Info("OnShowCallback BombGameView");
  if (!_disposables) _disposables.emplace();
  // Clearing first keeps a single PauseEvent subscription even if the view is shown twice without
  // a hide between.
  _disposables->Clear();
  _disposables->Add(engine::BroadcastChannel::Subscribe<PauseEvent>(
      Scope().Bind([this](const PauseEvent& event) { _isPaused = event.IsPaused; })));
  PreloadVideo().Forget();
}

engine::Task<void> BombGameViewController::PreloadVideo() {
  // Only warms the loader's table so the popup finds the clip loaded; the result is not kept.
  co_await AddressableLoader::LoadAssetAsync<engine::VideoClip>(
      engine::AssetKey(std::string(BombExplosionPopup::VIDEO_ADDRESS)), AssetGroup::BombVideo);
}

// Both the preload and the popup load the clip under this group, so releasing the group covers
// both.
void BombGameViewController::CleanVideo() { AddressableLoader::ForceReleaseGroup(AssetGroup::BombVideo); }

void BombGameViewController::OnHideGameView() {
  if (_disposables) _disposables->Clear();
  CleanVideo();
  // A countdown left running would open the explosion popup over whatever screen comes next.
  GetEngine().Routines().Kill(_countdownHandle);
  engine::Log::Info("OnHideCallback BombGameView");
}

}  // namespace quelmar

#pragma once
// The bomb view: the timer is set in steps of 5 seconds (never below 5), start counts it down with a beep
// each second, the explosion popup opens half a second after the display reaches 1 and the bomb goes
// off half a second later (haptic, torch, the bomb vanishes). Cancel restores the chosen time; closing
// the popup brings the bomb back for another round. The countdown holds while the settings popup is open.

#include <memory>
#include <optional>
#include <string>

#include "app/modes/bomb/BombController.h"
#include "app/modes/common/GameViewController.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/SoundClip.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace quelmar {

class BombGameViewController : public GameViewController {
 public:
  static constexpr int INITIAL_TIME = 5;
  static constexpr int TIME_STEP = 5;
  static constexpr double TAP_LOCK_SECONDS = 0.35;
  static constexpr double TICK_SECONDS = 1.0;
  static constexpr double PAUSE_POLL_SECONDS = 0.05;
  static constexpr double POPUP_DELAY_SECONDS = 0.5;
  static constexpr double EXPLOSION_DELAY_SECONDS = 0.5;
  static constexpr double HIDE_BOMB_DELAY_SECONDS = 0.2;
  static constexpr float GROW_SCALE = 0.05f;
  static constexpr double SCALE_SECONDS = 0.3;
  static constexpr float HAPTIC_AMPLITUDE = 1.0f;
  static constexpr float HAPTIC_FREQUENCY = 1.0f;
  static constexpr double HAPTIC_SECONDS = 0.8;
  static constexpr int EXPLOSION_POPUP_SORTING_ORDER = 3276;
  static constexpr float SPAWN_HEIGHT = 1.5f;

  // Set in the view's template.
  std::weak_ptr<engine::SceneObject> countDownGameUI;
  std::weak_ptr<engine::Button> cancelCountdownButton;
  std::weak_ptr<engine::Button> startButton;
  std::weak_ptr<engine::Button> addTimeButton;
  std::weak_ptr<engine::Button> subTimeButton;
  std::weak_ptr<engine::SceneObject> textTutorial;
  engine::AssetReference timeBeep;

  ModeType Mode() const override { return ModeType::Bomb; }
  std::string PathLoadVisual() const override;
  void Init(const quelmar::SoundConfig& soundConfig) override;
  engine::Task<void> SpawnToy(quelmar::SoundConfig soundConfig) override;

  void AddTime();
  void SubtractTime();
  void RefreshTimeText(int numTime);
  void StartGamePlay();
  void ActivateButton(bool isActivate);
  void CancelCountdown();
  void ExplosionBomb();
  void ResetGameForReplay();
  void PlaySound();
  engine::Task<void> PreloadVideo();
  void CleanVideo();

  int NumTime() const { return _numTime; }
  bool IsRunning() const { return _isRunning; }
  bool IsPaused() const { return _isPaused; }
  std::shared_ptr<BombController> GetBombController() const { return _bombController.lock(); }

 protected:
  void OnGameViewCreated() override;
  void OnShowGameView() override;
  void OnHideGameView() override;
  void OnGameViewDestroyed() override;

 private:
  engine::Routine ShowCountDownTimer(int timeToDisplay);
  void OpenExplosionPopup();
  void OnPopupClosed();
  void ScaleBomb(float scale);
  // The beep, or null when it could not be loaded.
  static engine::Task<std::shared_ptr<engine::SoundClip>> LoadBeep(engine::AssetReference clip);

  std::shared_ptr<const engine::SoundClip> _timeBeep;
  int _numTime = INITIAL_TIME;
  bool _isRunning = false;
  std::optional<engine::SubscriptionGroup> _disposables;
  engine::RoutineHandle _countdownHandle;
  bool _canClick = true;
  std::weak_ptr<BombController> _bombController;
  float _baseScale = 1.0f;
  int _timeToAdd = INITIAL_TIME;
  bool _isPaused = false;
};

}  // namespace quelmar

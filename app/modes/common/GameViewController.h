#pragma once
// The base of the gun and bomb game views: the component on the view's object that is opened with a
// SoundConfig, spawns the item's visual (tag GameplayScene) and hands the record to its ToyController. It
// owns the back button (behind the "inter_ingame_category" interstitial), the in-game banner and native
// ad, and the bookkeeping of every show and hide (the InGameView flag, the play counter, releasing the
// visual, stopping sound effects).
//
// Derived views add to the first activation, show and hide through the On...GameView hooks, which run after
// the base's own steps (and run even when a base step failed). Without a view component on its object the
// controller registers nothing and stays inert.

#include <memory>
#include <optional>
#include <string>

#include "app/core/ModeType.h"
#include "app/modes/common/SoundConfig.h"
#include "app/modes/common/ToyController.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"

namespace quelmar {

class AdsHelper;

class GameViewController : public engine::Component {
 public:
  // Lock of the "System" click group that the back button takes.
  static constexpr double BACK_LOCK_SECONDS = 0.35;

  // Set in the view's template.
  std::weak_ptr<engine::Button> backButton;
  // The record of the last Init.
  quelmar::SoundConfig SoundConfig;
  // The loaded visual's controller; empty while no visual is loaded (derived views ignore input that
  // needs it meanwhile).
  std::weak_ptr<quelmar::ToyController> ToyController;
  // The view component on this object, found at first activation.
  std::weak_ptr<engine::View> ViewRef;

  // The mode this view plays: the base answers StunGun; the gun view Gun, the bomb view Bomb.
  virtual ModeType Mode() const { return ModeType::StunGun; }
  // Address of the item visual; the base has none.
  virtual std::string PathLoadVisual() const { return ""; }

  // Called by the item list before the view is shown: stores the record, publishes UseGunEvent and, on the
  // next frame, starts SpawnToy without waiting for it. Derived views call this first.
  virtual void Init(const quelmar::SoundConfig& soundConfig);
  // Instantiates PathLoadVisual under GameplayScene at the world origin, takes its ToyController, calls
  // its Init and hides the mini loading. A failure is logged and the mini loading stays up.
  virtual engine::Task<void> SpawnToy(quelmar::SoundConfig soundConfig);

  // The banner (ad type 4) and the "native_ingame" native ad.
  void ShowAds();
  void HideAds();
  // Hides this view and shows the item list of this view's mode.
  void ShowBackView();
  // Releases everything instantiated under GameplayScene and forgets the controller.
  void RecycleObject();
  // The subscriptions and state of one show: InGameView, ShowAdsInGameView, the mini loading and the
  // full-screen ad flag.
  void ActionOnShow();

  // Makes the item list open the gun and bomb views through their GameViewController.
  static void RegisterOpeningSteps();

 protected:
  virtual void OnGameViewCreated() {}
  virtual void OnShowGameView() {}
  virtual void OnHideGameView() {}
  virtual void OnGameViewDestroyed() {}

  void OnCreated() final;
  void OnDestroyed() final;

  std::shared_ptr<AdsHelper> _gameplayAdsHelper;
  std::optional<engine::SubscriptionGroup> _compositeDisposable;

 private:
  void OnShowView();
  void OnHideView();
  void OnBackButtonClicked();

  engine::Subscription _showListener;
  engine::Subscription _hideListener;
};

}  // namespace quelmar

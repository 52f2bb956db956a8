#pragma once
// The explosion popup over the bomb view: plays the explosion clip (the picture stays transparent until
// the clip is prepared, so no frame of an earlier play shows), offers its close button when the clip has
// played to its end, and calls the bomb view's close callback when it starts to hide. A clip that cannot
// be loaded or prepared still offers the close button, after a short wait, so nobody is trapped.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/media/VideoPlayer.h"
#include "engine/messaging/Subscription.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

namespace quelmar {

class CustomUIPopup;

class BombExplosionPopup : public engine::Component {
 public:
  static constexpr std::string_view VIDEO_ADDRESS = "Assets/Art_Video/BombExplosion/Bomb_Explosion.mp4";
  static constexpr double CLOSE_LOCK_SECONDS = 0.35;
  // How long a popup whose clip failed waits before it offers its close button.
  static constexpr double FAILED_CLIP_CLOSE_DELAY_SECONDS = 1.5;

  // Set in the popup's template.
  std::weak_ptr<engine::SceneObject> crackImage;
  std::weak_ptr<engine::VideoPlayer> videoPlayer;
  std::weak_ptr<engine::RawImage> videoDisplay;
  std::weak_ptr<engine::Button> hidePopupButton;

  void Init(std::function<void()> onCloseCallback) { _onCloseCallback = std::move(onCloseCallback); }
  void SetOnCloseCallback(std::function<void()> onCloseCallback) { _onCloseCallback = std::move(onCloseCallback); }

  void OnPopupShow();
  void OnHideCallback();
  void OnVideoPrepared(engine::VideoPlayer& player);
  void OnVideoFinished(engine::VideoPlayer& player);
  engine::Task<void> PlayVideoAsync();

 protected:
  void OnCreated() override;

 private:
  void OnCloseClicked();
  void HidePopup();
  void ShowCloseButton(bool shown);
  void OfferCloseAfterFailure();

  std::weak_ptr<CustomUIPopup> _popupRef;
  std::function<void()> _onCloseCallback;
  engine::Subscription _showListener;
  engine::Subscription _hideListener;
  engine::Subscription _prepared;
  engine::Subscription _finished;
  engine::Subscription _failed;
  engine::RoutineHandle _failedCloseTimer;
};

}  // namespace quelmar

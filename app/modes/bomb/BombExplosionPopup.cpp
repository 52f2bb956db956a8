/*
 * Runs one showing of the explosion popup from its show event to its hide event. The show hides
 * the picture, the close button and the ads, then starts PlayVideoAsync, which loads the clip and
 * prepares the player; the player's events carry on from there to play the clip and bring up the
 * close button. A failed load, a missing player or a player error leads to OfferCloseAfterFailure
 * instead. OnHideCallback undoes all of this and tells the owner last.
 */
#include "app/modes/bomb/BombExplosionPopup.h"

#include <exception>
#include <string>

#include "app/assets/AddressableLoader.h"
#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/TimingHelper.h"
#include "app/core/UIButtonExtensions.h"
#include "app/sdk/AdsHelper.h"
#include "app/views/CustomUIPopup.h"
#include "engine/assets/VideoClip.h"
#include "engine/core/Log.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

void BombExplosionPopup::OnCreated() {
  if (auto* popup = GetComponent<CustomUIPopup>()) {
    _popupRef = engine::WeakRef(*popup);
    _showListener = popup->onShowBegin.Subscribe(Scope().Bind([this] { OnPopupShow(); }));
    _hideListener = popup->onHideBegin.Subscribe(Scope().Bind([this] { OnHideCallback(); }));
  }
  if (auto button = hidePopupButton.lock()) {
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerClick,
                                      Scope().Bind([this] { OnCloseClicked(); }));
  }
}

void BombExplosionPopup::ShowCloseButton(bool shown) {
  if (auto button = hidePopupButton.lock()) button->Object().SetActive(shown);
}

void BombExplosionPopup::OnPopupShow() {
  if (auto display = videoDisplay.lock()) display->color = {0, 0, 0, 0};
  ShowCloseButton(false);
  PlayVideoAsync().Forget();
  if (ServiceLocator::Instance().IsRegistered<AdsHelper>())
    ServiceLocator::Instance().Resolve<AdsHelper>().HideAllAds();
}

engine::Task<void> BombExplosionPopup::PlayVideoAsync() {
  std::shared_ptr<engine::VideoClip> clip;
  try {
    clip = co_await AddressableLoader::LoadAssetAsync<engine::VideoClip>(engine::AssetKey(std::string(VIDEO_ADDRESS)),
                                                                         AssetGroup::BombVideo);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("BombExplosionPopup: the explosion clip is not loaded: ") + error.what());
  }
  // The popup may have been destroyed during the load, so this check has to come before any member
  // is used.
  if (IsDestroyed()) co_return;
  auto player = videoPlayer.lock();
  // A failed load has only been logged so far and left the clip null; it ends here together with a
  // missing player.
  if (!clip || !player) {
    OfferCloseAfterFailure();
    co_return;
  }
  player->clip = clip;
  // Each opening subscribes afresh; the previous subscriptions end here and at the hide.
  _prepared =
      player->prepareCompleted.Subscribe(Scope().Bind([this](engine::VideoPlayer& vp) { OnVideoPrepared(vp); }));
  _failed = player->errorReceived.Subscribe(
      Scope().Bind([this](engine::VideoPlayer&, const std::string&) { OfferCloseAfterFailure(); }));
  // Prepare comes after both subscriptions, so neither its completion nor its error can arrive
  // unheard.
  player->Prepare();
}

void BombExplosionPopup::OnVideoPrepared(engine::VideoPlayer& player) {
  if (auto display = videoDisplay.lock()) display->color = {1, 1, 1, 1};
  // The close button depends on the clip reaching its end once, so looping is turned off before
  // Play.
  player.isLooping = false;
  player.skipOnDrop = true;
  _finished = player.loopPointReached.Subscribe(Scope().Bind([this](engine::VideoPlayer& vp) { OnVideoFinished(vp); }));
  player.Play();
}

void BombExplosionPopup::OnVideoFinished(engine::VideoPlayer&) { ShowCloseButton(true); }

void BombExplosionPopup::OfferCloseAfterFailure() {
  // Only one wait is kept: a second failure during the 1.5 seconds drops the first timer and
  // starts the wait again.
  GetEngine().Routines().Kill(_failedCloseTimer);
  _failedCloseTimer = TimingHelper::WaitThenInvoke(
      FAILED_CLIP_CLOSE_DELAY_SECONDS, [this] { ShowCloseButton(true); }, Scope().Token());
}

void BombExplosionPopup::OnCloseClicked() {
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_POPUP, "", CLOSE_LOCK_SECONDS)) {
    return;
  }
  GameSingleton* root = GameSingleton::TryInstance();
  const std::string key(GameConstants::RK_INTER_INGAME);
  // The checks run from left to right, so the bridge is only used once it is known to exist; if
  // one of them fails, the popup closes without an interstitial.
  const bool withInterstitial = root != nullptr && root->HasNativeBridge() &&
                                root->NativeBridge().GetRemoteConfigBoolValue(key) &&
                                ServiceLocator::Instance().IsRegistered<AdsHelper>();
  if (!withInterstitial) {
    HidePopup();
    return;
  }
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE,
                                                               Scope().Bind([this] { HidePopup(); }), key);
}

void BombExplosionPopup::HidePopup() {
  if (auto popup = _popupRef.lock()) popup->Hide();
}

void BombExplosionPopup::OnHideCallback() {
  // The player events and the timer are dropped first, so stopping the player below cannot bring
  // the close button back on a popup that is hiding.
  _prepared.Dispose();
  _finished.Dispose();
  _failed.Dispose();
  GetEngine().Routines().Kill(_failedCloseTimer);
  engine::SoundManager::Instance().StopAllEffects();
  if (auto player = videoPlayer.lock()) player->Stop();
  // Called last, when sound and video are already stopped, because the owner starts resetting its
  // own view from here. The callback is kept, not cleared, and runs at each hide until it is
  // replaced.
  if (_onCloseCallback) _onCloseCallback();
}

}  // namespace quelmar

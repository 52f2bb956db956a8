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
  std::weak_ptr<BombExplosionPopup> self = WeakSelf<BombExplosionPopup>();
  if (auto* popup = GetComponent<CustomUIPopup>()) {
    _popupRef = popup->WeakSelf<CustomUIPopup>();
    _showListener = popup->onShowBegin.Subscribe([self] {
      if (auto owner = self.lock()) owner->OnPopupShow();
    });
    _hideListener = popup->onHideBegin.Subscribe([self] {
      if (auto owner = self.lock()) owner->OnHideCallback();
    });
  }
  if (auto button = hidePopupButton.lock()) {
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerClick, [self] {
      if (auto owner = self.lock()) owner->OnCloseClicked();
    });
  }
}

void BombExplosionPopup::ShowCloseButton(bool shown) {
  if (auto button = hidePopupButton.lock()) button->Object().SetActive(shown);
}

void BombExplosionPopup::OnPopupShow() {
  if (auto display = videoDisplay.lock()) display->color = {0, 0, 0, 0};
  ShowCloseButton(false);
  PlayVideoAsync().Forget();
  if (ServiceLocator::Instance().IsRegistered<AdsHelper>()) ServiceLocator::Instance().Resolve<AdsHelper>().HideAllAds();
}

engine::Task<void> BombExplosionPopup::PlayVideoAsync() {
  std::weak_ptr<BombExplosionPopup> self = WeakSelf<BombExplosionPopup>();
  std::shared_ptr<engine::VideoClip> clip;
  try {
    clip = co_await AddressableLoader::LoadAssetAsync<engine::VideoClip>(engine::AssetKey(std::string(VIDEO_ADDRESS)),
                                                                         AssetGroup::BombVideo);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("BombExplosionPopup: the explosion clip is not loaded: ") + error.what());
  }
  auto owner = self.lock();
  if (!owner || owner->IsDestroyed()) co_return;
  auto player = owner->videoPlayer.lock();
  if (!clip || !player) {
    owner->OfferCloseAfterFailure();
    co_return;
  }
  player->clip = clip;
  // Each opening subscribes afresh; the previous subscriptions end here and at the hide.
  owner->_prepared = player->prepareCompleted.Subscribe([self](engine::VideoPlayer& vp) {
    if (auto popup = self.lock()) popup->OnVideoPrepared(vp);
  });
  owner->_failed = player->errorReceived.Subscribe([self](engine::VideoPlayer&, const std::string&) {
    if (auto popup = self.lock()) popup->OfferCloseAfterFailure();
  });
  player->Prepare();
}

void BombExplosionPopup::OnVideoPrepared(engine::VideoPlayer& player) {
  if (auto display = videoDisplay.lock()) display->color = {1, 1, 1, 1};
  player.isLooping = false;
  player.skipOnDrop = true;
  std::weak_ptr<BombExplosionPopup> self = WeakSelf<BombExplosionPopup>();
  _finished = player.loopPointReached.Subscribe([self](engine::VideoPlayer& vp) {
    if (auto popup = self.lock()) popup->OnVideoFinished(vp);
  });
  player.Play();
}

void BombExplosionPopup::OnVideoFinished(engine::VideoPlayer&) { ShowCloseButton(true); }

void BombExplosionPopup::OfferCloseAfterFailure() {
  std::weak_ptr<BombExplosionPopup> self = WeakSelf<BombExplosionPopup>();
  GetEngine().Routines().Kill(_failedCloseTimer);
  _failedCloseTimer = TimingHelper::WaitThenInvoke(FAILED_CLIP_CLOSE_DELAY_SECONDS, [self] {
    if (auto popup = self.lock(); popup && !popup->IsDestroyed()) popup->ShowCloseButton(true);
  });
}

void BombExplosionPopup::OnCloseClicked() {
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_POPUP, "",
                                                        CLOSE_LOCK_SECONDS)) {
    return;
  }
  GameSingleton* root = GameSingleton::TryInstance();
  const std::string key(GameConstants::RK_INTER_INGAME);
  const bool withInterstitial = root != nullptr && root->HasNativeBridge() &&
                                root->NativeBridge().GetRemoteConfigBoolValue(key) &&
                                ServiceLocator::Instance().IsRegistered<AdsHelper>();
  if (!withInterstitial) {
    HidePopup();
    return;
  }
  std::weak_ptr<BombExplosionPopup> self = WeakSelf<BombExplosionPopup>();
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(
      GameConstants::DEFAULT_ADS_REQUEST_CODE,
      [self] {
        if (auto popup = self.lock()) popup->HidePopup();
      },
      key);
}

void BombExplosionPopup::HidePopup() {
  if (auto popup = _popupRef.lock()) popup->Hide();
}

void BombExplosionPopup::OnHideCallback() {
  _prepared.Dispose();
  _finished.Dispose();
  _failed.Dispose();
  GetEngine().Routines().Kill(_failedCloseTimer);
  engine::SoundManager::Instance().StopAllEffects();
  if (auto player = videoPlayer.lock()) player->Stop();
  if (_onCloseCallback) _onCloseCallback();
}

}  // namespace quelmar

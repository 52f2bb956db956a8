/*
 * Wires the welcome view's button and its show and hide events, and moves the user on to the home
 * screen. A press goes through OnNextPressed, which either calls NextModeView at once or hands it
 * to AdsHelper as the continuation of an interstitial. The native ad follows the view's own show
 * and hide events, so NextModeView makes no ad call itself.
 */
#include "app/home/WelcomeViewController.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/UIButtonExtensions.h"
#include "app/sdk/AdsHelper.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

void WelcomeViewController::OnCreated() {
  if (auto* view = GetComponent<engine::View>()) {
    _viewRef = engine::WeakRef(*view);
    _showListener = view->onShowBegin.Subscribe(Scope().Bind([this] { ShowAds(); }));
    _hideListener = view->onHideBegin.Subscribe(Scope().Bind([this] { HideAds(); }));
  }
  if (auto button = nextButton.lock()) {
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerDown,
                                      Scope().Bind([this] { OnNextPressed(); }));
  }
}

void WelcomeViewController::OnDestroyed() {
  _showListener.Dispose();
  _hideListener.Dispose();
}

void WelcomeViewController::OnNextPressed() {
  // With no singleton or no native bridge there is no remote config to ask, so the press counts as
  // "no interstitial" and goes straight on.
  GameSingleton* root = GameSingleton::TryInstance();
  const std::string key(GameConstants::RK_INTER_WELCOME);
  if (root == nullptr || !root->HasNativeBridge() || !root->NativeBridge().GetRemoteConfigBoolValue(key)) {
    NextModeView();
    return;
  }
  // The continuation may run after this view is gone (a scene reload during the interstitial).
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE,
                                                               Scope().Bind([this] { NextModeView(); }), key);
}

void WelcomeViewController::NextModeView() {
  engine::View* home = ServiceLocator::Instance().Resolve<SimpleViewController>().GetView(
      std::string(GameConstants::SELECT_MODE_VIEW_NAME));
  if (home == nullptr) {
    engine::Log::Error("[WelcomeViewController] The home screen is not registered; the welcome view stays");
    return;
  }
  // Hide comes before Show, so the ad removal tied to this view's hide is requested ahead of
  // whatever the home screen puts up.
  if (auto view = _viewRef.lock()) view->Hide();
  home->Show();
}

void WelcomeViewController::ShowAds() {
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowNativeAdsByRemoteKey(GameConstants::RK_NATIVE_WELCOMEBACK);
}

void WelcomeViewController::HideAds() { ServiceLocator::Instance().Resolve<AdsHelper>().HideRemoteNativeAds(); }

}  // namespace quelmar

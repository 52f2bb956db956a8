/*
 * Runs the home screen's mode selection: it listens for mode taps while the view is shown, places
 * the native ad and opens the item list of the chosen mode. The start of a show fills a
 * subscription group with the tap event and the full-screen flag, and the start of a hide empties
 * it. A tap goes to OpenCategory directly or through an interstitial, as the remote config says.
 * OpenCategory checks the view's state again, since time may have passed since the tap.
 */
#include "app/home/SelectModeViewController.h"

#include <string>
#include <utility>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/home/NativeAdFit.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "app/sdk/AdsHelper.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

// Null when there is no game singleton or no bridge; callers then skip the interstitial and the
// resizing.
IPelkoBridge* RootBridge() {
  GameSingleton* root = GameSingleton::TryInstance();
  return root != nullptr && root->HasNativeBridge() ? &root->NativeBridge() : nullptr;
}

}  // namespace

void SelectModeViewController::OnCreated() {
  auto* view = GetComponent<engine::View>();
  // Without a View there is nothing to follow, and this component never reacts to taps or shows
  // ads.
  if (view == nullptr) return;
  _refView = engine::WeakRef(*view);
  _showListener = view->onShowBegin.Subscribe(Scope().Bind([this] { OnViewShowBegin(); }));
  _hideListener = view->onHideBegin.Subscribe(Scope().Bind([this] { OnViewHideBegin(); }));
}

void SelectModeViewController::OnDestroyed() {
  // The listeners end before the group is dropped, so no later show can create it again.
  _showListener.Dispose();
  _hideListener.Dispose();
  _compositeDisposable.reset();
}

void SelectModeViewController::OnViewShowBegin() {
  // Replaces any group left from an earlier show, so a tap is not handled twice.
  _compositeDisposable.emplace();
  _compositeDisposable->Add(engine::BroadcastChannel::Subscribe<ClickToModeItemEvent>(
      Scope().Bind([this](const ClickToModeItemEvent& data) { OnClickToMode(data); })));
  ActionOnShow();
}

void SelectModeViewController::OnViewHideBegin() {
  HideAds();
  if (_compositeDisposable) _compositeDisposable->Clear();
}

void SelectModeViewController::ActionOnShow() {
  GameSingleton* root = GameSingleton::TryInstance();
  if (root == nullptr) return;
  // Creates the group only when absent: on the usual path it already holds the tap subscription,
  // which a new group would drop.
  if (!_compositeDisposable) _compositeDisposable.emplace();
  _compositeDisposable->Add(root->IsShowingFullScreen.Subscribe(Scope().Bind([this](const bool& showingFullScreen) {
    // The ad is held back while a full-screen ad is up and requested when the flag turns false.
    if (showingFullScreen) return;
    ShowAdsInHomeView();
  })));
}

void SelectModeViewController::ShowAdsInHomeView() {
  engine::EngineLog::Info("Show native ad at select mode (native_home)");
  const std::string key(GameConstants::RK_NATIVE_HOME);
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowNativeAdsByRemoteKey(key);
  IPelkoBridge* bridge = RootBridge();
  if (bridge == nullptr) return;
  const std::int32_t nativeKind = bridge->GetRemoteConfigIntValue(key);
  // Kind 0 leaves the tile area at its current height.
  if (nativeKind == 0) return;
  const auto adHeightPx = static_cast<float>(bridge->GetNativeAdLayoutHeightPx(NativeAdFit::LayoutFor(nativeKind)));

  auto area = scroller.lock();
  auto* ownRect = engine::RectTransform::Of(Object());
  if (!area || ownRect == nullptr) return;
  // The ad's pixels become view units first: 200 px on a 2000 px screen take 160 units of a view
  // 1600 high. Only the screen's own height enters, not the area's, so repeated calls do not add
  // up.
  const auto height = NativeAdFit::ScrollerHeight(ownRect->LocalRect().height, RESERVED_HEIGHT, adHeightPx,
                                                  static_cast<float>(GetEngine().ScreenHeight()),
                                                  area->Object().GetTransform().localScale.x);
  if (!height) {
    engine::Log::Warning("[SelectModeViewController] The tile area keeps its height: its scale or the screen is empty");
    return;
  }
  area->sizeBeyondAnchors.y = *height;
}

void SelectModeViewController::HideAds() { ServiceLocator::Instance().Resolve<AdsHelper>().HideRemoteNativeAds(); }

void SelectModeViewController::OnClickToMode(const ClickToModeItemEvent& data) {
  IPelkoBridge* bridge = RootBridge();
  const std::string key(GameConstants::RK_INTER_HOME_CATEGORY);
  const ModeType modeType = data.Type;
  // Without a bridge the setting cannot be read, and the category opens at once.
  if (bridge == nullptr || !bridge->GetRemoteConfigBoolValue(key)) {
    OpenCategory(modeType);
    return;
  }
  // The continuation may run after this screen is gone (a scene reload during the interstitial).
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(
      GameConstants::DEFAULT_ADS_REQUEST_CODE, Scope().Bind([this, modeType] { OpenCategory(modeType); }), key);
}

void SelectModeViewController::OpenCategory(ModeType modeType) {
  engine::EngineLog::Info("BUG SSS =--- ModeCellItem");
  auto view = _refView.lock();
  // The view may have been hidden while an interstitial ran, or by an earlier tap. Stopping here
  // keeps a second call from setting the mode and showing the list again.
  if (!view || view->IsHidden() || view->IsHiding()) return;
  engine::View* preview = ServiceLocator::Instance().Resolve<SimpleViewController>().GetView(
      std::string(GameConstants::SELECT_PREVIEW_VIEW_NAME));
  // Both a missing view and a view without the controller end as null, so one check covers them.
  auto* controller = preview != nullptr ? preview->Object().GetComponent<PreviewSelectItemViewController>() : nullptr;
  if (controller == nullptr) {
    // Leaving the home screen for a list that is not there would leave the user on an empty screen.
    engine::Log::Error("[SelectModeViewController] The item list view is not registered; the home screen stays");
    return;
  }
  view->Hide();
  // Must precede Show: the list reloads when its show begins and would otherwise display the
  // previous mode's tiles, or none on the first opening.
  controller->SetMode(modeType);
  preview->Show();
}

}  // namespace quelmar

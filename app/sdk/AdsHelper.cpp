/*
 * Sends ad requests to the native bridge and keeps what must outlive a call: continuations waiting
 * by request code, and the last ad types shown. ShowInterAds either hands the request to the
 * bridge and leaves its continuation in the map, or runs it before returning. Messages from the
 * hub later reach RunAndRemove, which picks the continuation by code. The in-flight flag lives on
 * GameSingleton, set by ShowInterAds and cleared by OnInterAdsCallback. HideAllAds keeps the
 * remembered types so that ShowLastAd can restore them, while HideStaticAds forgets them.
 */
#include "app/sdk/AdsHelper.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/core/Errors.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/messaging/IMessageHub.h"

namespace quelmar {
namespace {

using engine::Log;

// The native library asks for the full-screen native ad after an interstitial under this type.
constexpr std::int32_t FULL_SCREEN_NATIVE_TYPE = 3;

}  // namespace

AdsHelper::AdsHelper(std::shared_ptr<IPelkoBridge> bridge) : _bridge(std::move(bridge)) {
  // The parameter has been moved from by now, so the check has to read the member.
  if (!_bridge) throw engine::ArgumentError("AdsHelper needs a native bridge", "bridge");
  auto& hub = ServiceLocator::Instance().Resolve<engine::IMessageHub>();
  // Both handlers capture this, so the helper must stay at its address while they are subscribed.
  _subscriptionTokens.push_back(
      hub.Subscribe<VideoAdsCallback>([this](const VideoAdsCallback& data) { OnVideoAdsCallback(data); }));
  _subscriptionTokens.push_back(
      hub.Subscribe<InterAdsCallback>([this](const InterAdsCallback& data) { OnInterAdsCallback(data); }));
}

// --- Interstitials --------------------------------------------------------------------------------------

void AdsHelper::ShowInterAds(std::int32_t requestCode, Continuation onFinishAction, std::string_view interRemoteKey) {
  if constexpr (GameConstants::ADS_OFF) {
    // With ads compiled out the continuation runs synchronously, and neither the map nor the
    // in-flight flag is touched.
    if (onFinishAction) onFinishAction();
    return;
  }
  const std::string remoteKey(interRemoteKey);
  // What the map held under this code before this request, put back if the continuation runs at once.
  std::optional<std::optional<Continuation>> previous;

  // A key whose remote value is false falls through to the end, where the continuation runs at
  // once.
  if (remoteKey.empty() || _bridge->GetRemoteConfigBoolValue(remoteKey)) {
    Log::Info("Remote interRemoteKey= " + remoteKey);
    Log::Info(std::string("Remote interRemoteKey= ") +
              (_bridge->GetRemoteConfigBoolValue(remoteKey) ? "True" : "False"));
    if (onFinishAction) {
      auto existing = _requestIdToAction.find(requestCode);
      // The outer optional says that this request stored something, the inner one whether the code
      // was already taken. If A waits under 7 and B arrives under 7, the map then holds B and
      // previous holds A; should B run at once, A goes back.
      previous.emplace(existing == _requestIdToAction.end() ? std::nullopt : std::optional(existing->second));
      // Copied, not moved, because the last line of the method may still have to call it.
      _requestIdToAction[requestCode] = onFinishAction;
    }

    if (_bridge->IsInterAdsAvailable()) {
      auto& root = GameSingleton::Instance();
      // One interstitial in flight: this continuation waits for the callback of its code.
      if (root.IsPreloadInterAds) return;
      // Set before the bridge is called, so that a callback arriving during that call clears it
      // and is not overwritten afterwards.
      root.IsPreloadInterAds = true;
      HideAllAds();
      SendInterEligibleAnalytics();
      const bool nativeAfterInter =
          _bridge->GetRemoteConfigBoolValue(std::string(GameConstants::RK_SHOW_FULLSCREEN_NATIVE));
      const bool nativeReady = _bridge->IsNativeAdReady(FULL_SCREEN_NATIVE_TYPE);
      // Must be decided before the interstitial is shown: PelkoSdkHelper::OnShowInterAds reads
      // this flag to choose between ending the request and holding its code back.
      if (nativeAfterInter && nativeReady) root.PendingShowNativeAfterInter = true;
      _bridge->ShowInterAds(requestCode);
      return;
    }
    Log::Info("Inter isn't available");
  }

  // The continuation runs now, so it must not stay stored: a later callback with this code would run it a
  // second time. Whatever an earlier request stored under the code is kept for that request's callback.
  if (previous) {
    if (*previous) {
      _requestIdToAction[requestCode] = std::move(**previous);
    } else {
      _requestIdToAction.erase(requestCode);
    }
  }
  // Runs last, once the map is settled, so a continuation that requests another interstitial under
  // the same code keeps its new entry.
  if (onFinishAction) onFinishAction();
}

void AdsHelper::SendInterEligibleAnalytics() {
  // Analytics is reporting only: a failure there must not leave an interstitial marked in flight that was
  // never asked for, which would hold every later continuation back.
  engine::GuardedCall(
      "AdsHelper: the interstitial analytics",
      [] {
        // The lookup is inside the guarded call too, so a failure to resolve is contained like a
        // failure to log.
        auto& analytics = ServiceLocator::Instance().Resolve<AnalyticHelper>();
        analytics.LogGameEvent(GameConstants::EVENT_INTER_AD_ELIGIBLE);
        analytics.PrepareInterDisplayedForAndroid();
      },
      engine::FailureLog::App);
}

void AdsHelper::RunAndRemove(std::int32_t requestCode) {
  auto it = _requestIdToAction.find(requestCode);
  // A code without an entry is normal: a request with an empty continuation stores nothing.
  if (it == _requestIdToAction.end()) return;
  // Taken out and erased before it runs; erasing afterwards could remove an entry the action has
  // just stored under the same code.
  Continuation action = std::move(it->second);
  _requestIdToAction.erase(it);
  if (action) action();
}

void AdsHelper::OnInterAdsCallback(const InterAdsCallback& data) {
  // Cleared for whatever code arrives, and before the continuation runs, so that the continuation
  // can itself request the next interstitial.
  GameSingleton::Instance().IsPreloadInterAds = false;
  RunAndRemove(data.code);
}

// Looks in the same map as interstitials, so the two share one range of request codes. The
// in-flight flag is left alone.
void AdsHelper::OnVideoAdsCallback(const VideoAdsCallback& data) { RunAndRemove(data.requestCode); }

// --- Native and static ads ------------------------------------------------------------------------------

void AdsHelper::ShowNativeAdsByRemoteKey(std::string_view remoteConfigKey) {
  if (remoteConfigKey.empty()) return;
  _bridge->HideAllNativeAds();
  const std::int32_t kind = _bridge->GetRemoteConfigIntValue(std::string(remoteConfigKey));
  // Remote values are forced into the native range 0 to 3: 6 becomes 3 (collapsible) and -2
  // becomes 0 (none).
  _lastAdNativeTypeShow = std::clamp(kind, AD_NONE, AD_NATIVE_COLLAPSIBLE);
  ShowNativeAd();
}

void AdsHelper::ShowNativeAd() {
  _bridge->HideAllNativeAds();
  switch (_lastAdNativeTypeShow) {
    case AD_NONE:
      // Without this a reload timer still running would bring the collapsible ad back.
      StopCollapsibleReshow();
      break;
    case AD_NATIVE_VERY_SMALL:
      Log::Info("[SHOW STATIC AD] Show very small");
      _bridge->ShowNativeAdVerySmall(NATIVE_POSITION);
      break;
    case AD_NATIVE_MEDIUM:
      Log::Info("[SHOW STATIC AD] Show medium");
      _bridge->ShowNativeAdMedium(NATIVE_POSITION);
      _bridge->SetFreeMedium(false);
      break;
    case AD_NATIVE_COLLAPSIBLE:
      Log::Info("[SHOW STATIC AD] Show collapse");
      _bridge->ShowNativeAdCollapsible(NATIVE_POSITION);
      break;
    default:
      break;
  }
}

void AdsHelper::ShowStaticAds(std::int32_t adType) {
  // Recorded for every code, while the native type changes only in the native cases; a banner or
  // rectangle leaves it as it was.
  _lastAdTypeShow = adType;
  Log::Info("[SHOW STATIC AD] Show ad " + std::to_string(adType));
  switch (adType) {
    case AD_NONE:
      break;
    case AD_NATIVE_VERY_SMALL:
      _lastAdNativeTypeShow = adType;
      _bridge->ShowNativeAdVerySmall(NATIVE_POSITION);
      break;
    case AD_NATIVE_MEDIUM:
      _lastAdNativeTypeShow = adType;
      _bridge->ShowNativeAdMedium(NATIVE_POSITION);
      _bridge->SetFreeMedium(false);
      break;
    case AD_NATIVE_COLLAPSIBLE:
      _lastAdNativeTypeShow = adType;
      _bridge->ShowNativeAdCollapsible(NATIVE_POSITION);
      break;
    case AD_RECT:
      _bridge->ShowRECTAds();
      break;
    case AD_NATIVE_FREE_MEDIUM:
      _lastAdNativeTypeShow = adType;
      _bridge->ShowNativeAdMedium(NATIVE_POSITION);
      _bridge->SetFreeMedium(true);
      break;
    case AD_BANNER:
    default:
      _bridge->ShowBanner();
      break;
  }
}

void AdsHelper::ShowLastAd() {
  Log::Info("[SHOW STATIC AD] Show last ad " + std::to_string(_lastAdTypeShow));
  // The screen's own ad returns only in the game view; the remembered native ad is replayed in
  // either case.
  if (GameSingleton::Instance().InGameView) ShowStaticAds(_lastAdTypeShow);
  ShowNativeAd();
}

void AdsHelper::HideStaticAds() {
  // Both types are forgotten, so a later ShowLastAd has nothing to restore.
  _lastAdTypeShow = AD_NONE;
  _lastAdNativeTypeShow = AD_NONE;
  Log::Info("[HIDE STATIC AD] Hide ALL");
  _bridge->HideAllRectAds();
  _bridge->HideAllBannerAds();
  _bridge->HideAllNativeAds();
  StopCollapsibleReshow();
}

void AdsHelper::HideAllAds() {
  _bridge->HideAllRectAds();
  _bridge->HideAllBannerAds();
  _bridge->HideAllNativeAds();
  StopCollapsibleReshow();
}

void AdsHelper::HideRemoteNativeAds() {
  // Only the native type is forgotten; _lastAdTypeShow still names the screen's ad.
  _lastAdNativeTypeShow = AD_NONE;
  _bridge->HideAllNativeAds();
  StopCollapsibleReshow();
}

void AdsHelper::StopCollapsibleReshow() {
  // Nothing can be running without a receiver, so none is created here.
  if (auto* receiver = PelkoSdkHelper::TryInstance()) receiver->DisableAutoShowCollapse();
}

}  // namespace quelmar

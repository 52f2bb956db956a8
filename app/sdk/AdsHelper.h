#pragma once
// The service through which every screen asks for advertisements: interstitials at navigation points
// (with a continuation that runs once the interstitial is over, or at once when none is shown), native ads
// whose kind each placement reads from remote configuration, and the banner, rectangle and native ads a
// screen puts up while it is visible. It remembers the last kinds shown so that popups can restore them
// and the native library can ask for them back.
//
// Created once the consent flow has finished, with the root's bridge, and registered under its own type.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "app/sdk/IPelkoBridge.h"
#include "app/sdk/messages/InterAdsCallback.h"
#include "app/sdk/messages/VideoAdsCallback.h"
#include "engine/messaging/Subscription.h"

namespace quelmar {

class AdsHelper {
 public:
  // Ad type codes of ShowStaticAds; any other code shows a banner.
  static constexpr std::int32_t AD_NONE = 0;
  static constexpr std::int32_t AD_NATIVE_VERY_SMALL = 1;
  static constexpr std::int32_t AD_NATIVE_MEDIUM = 2;
  static constexpr std::int32_t AD_NATIVE_COLLAPSIBLE = 3;
  static constexpr std::int32_t AD_BANNER = 4;
  static constexpr std::int32_t AD_RECT = 5;
  static constexpr std::int32_t AD_NATIVE_FREE_MEDIUM = 6;
  // The native position the app passes throughout; its meaning is the native library's.
  static constexpr std::int32_t NATIVE_POSITION = 1;

  using Continuation = std::function<void()>;

  // Subscribes to the interstitial and rewarded-video callbacks on the registered message hub. Throws
  // ArgumentError for a null bridge.
  explicit AdsHelper(std::shared_ptr<IPelkoBridge> bridge);
  AdsHelper(const AdsHelper&) = delete;
  AdsHelper& operator=(const AdsHelper&) = delete;

  // Requests an interstitial for a placement. `onFinishAction` (may be empty) runs once the interstitial
  // is over, or at once when none is shown; an empty `interRemoteKey` skips the remote check.
  void ShowInterAds(std::int32_t requestCode, Continuation onFinishAction, std::string_view interRemoteKey = {});

  void ShowNativeAdsByRemoteKey(std::string_view remoteConfigKey);
  void ShowNativeAd();
  void ShowStaticAds(std::int32_t adType);
  void ShowLastAd();
  void HideStaticAds();
  void HideAllAds();
  void HideRemoteNativeAds();

  std::int32_t AdNativeTypeShow() const { return _lastAdNativeTypeShow; }
  std::int32_t LastAdTypeShow() const { return _lastAdTypeShow; }
  bool HasPendingContinuation(std::int32_t requestCode) const { return _requestIdToAction.count(requestCode) != 0; }

  void OnInterAdsCallback(const InterAdsCallback& data);
  void OnVideoAdsCallback(const VideoAdsCallback& data);

 private:
  // Removes the continuation under `requestCode` and runs it; it may store a new one under the same code.
  void RunAndRemove(std::int32_t requestCode);
  void StopCollapsibleReshow();
  void SendInterEligibleAnalytics();

  std::map<std::int32_t, Continuation> _requestIdToAction;
  std::vector<engine::Subscription> _subscriptionTokens;
  std::shared_ptr<IPelkoBridge> _bridge;
  std::int32_t _lastAdTypeShow = AD_NONE;
  std::int32_t _lastAdNativeTypeShow = AD_NONE;
};

}  // namespace quelmar

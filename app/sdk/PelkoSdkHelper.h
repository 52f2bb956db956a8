#pragma once
// The receiver of the native library's callbacks: a persistent single-instance component on the object
// named "PelkoSdkHelper" that turns each callback into a message for the rest of the app (message hub or
// broadcast channel) or handles it on the spot: the full-screen flag, the interstitial hand-over around a
// following full-screen native ad, the re-show of a collapsed native ad and the native impression count.
//
// Callbacks arrive through the engine's native-callback queue, by method name with one text payload. A
// payload the receiver cannot read is logged and changes nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/PersistentSingleton.h"
#include "app/sdk/IPelkoBridge.h"
#include "engine/loop/NativeCallbackQueue.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"

namespace quelmar {

class PelkoSdkHelper : public PersistentSingleton<PelkoSdkHelper> {
 public:
  // The remote integer read each time a collapsible native ad is collapsed.
  static constexpr std::string_view RK_TIME_RELOAD_COLLAPSE_NATIVE = "time_reload_collapse_native";

  // The receiver's own bridge.
  IPelkoBridge& NativeBridge() const { return *_pelkoBridge; }
  bool HasNativeBridge() const { return _pelkoBridge != nullptr; }

  // Stops the collapsible re-show routine if one is running.
  void DisableAutoShowCollapse();
  // The re-show routine: after _timeReloadCollapseAd real seconds, swaps the very small native ad for
  // the collapsible one again.
  engine::Routine AutoShowCollapse();
  bool IsAutoShowCollapseRunning() const;

  // Delivers one queued callback to the method of its name; unknown names are logged and dropped.
  void Receive(const engine::NativeCallback& callback);

  // The callbacks, by the names the native library uses.
  void OnVideoAdFailed(const std::string& description);
  void OnVideoAdRewarded(const std::string& placement);
  void OnVideoRewardedWithCode(const std::string& code);
  void OnShowInterAds(const std::string& code);
  void OnLoginInComplete(const std::string& data);
  void OnGetUserInfo(const std::string& data);
  void OnGetUserInfoFailed(const std::string& mesage);
  void OnRefCheckInSuccess(const std::string& ignored);
  void OnRefCheckInFail(const std::string& message);
  void OnGetRefDataSuccess(const std::string& data);
  void OnGetRefDataFail(const std::string& message);
  void OnNetworkAvailable(const std::string& ignored);
  void OnNetworkLost(const std::string& ignored);
  void OnDeviceShake(const std::string& ignored);
  void OnShowOpenAds(const std::string& ignored);
  void OnHideOpenAds(const std::string& ignored);
  void OnAOAFailedToLoad(const std::string& ignored);
  void OnAOAClosed(const std::string& ignored);
  void OnRewardHidden(const std::string& ignored);
  void OnNativeAdFailedToLoad(const std::string& error);
  void OnNativeAdSmallFailedToLoad(const std::string& error);
  void OnNativeAdClicked(const std::string& type);
  void OnNativeAdImpression(const std::string& type);
  void OnNativeAdCollapsibleClosed(const std::string& ignored);
  void OnInterDisplayed(const std::string& ignored);
  void OnInterHidden(const std::string& ignored);
  void OnNativeAdFullScreenClosed(const std::string& ignored);
  void ShowLastNativeAd(const std::string& ignored);

 protected:
  void OnSingletonCreated() override;

 private:
  // The payload as a request code, or empty (and an error logged) when it is not a decimal integer.
  static std::optional<std::int32_t> ParseRequestCode(std::string_view callbackName, const std::string& payload);
  void PublishInterAdsCallback(std::int32_t code);
  void PublishSdkMessage(const std::string& content);

  std::shared_ptr<IPelkoBridge> _pelkoBridge;
  // The interstitial's request code held back until the full-screen native ad after it is closed.
  std::optional<std::string> _interCode;
  std::int32_t _timeReloadCollapseAd = 0;
  engine::RoutineHandle _autoShowCollapse;
};

}  // namespace quelmar

#pragma once
// The app's one door to the native library: advertisements, remote configuration, analytics upload, the
// consent flow, connectivity, vibration and the camera torch. Answers that cannot come back at once arrive
// later as named callbacks on the receiver "PelkoSdkHelper".

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quelmar {

// An analytics event's parameters: a flat map whose values are all strings.
using EventData = std::map<std::string, std::string>;

class IPelkoBridge {
 public:
  virtual ~IPelkoBridge() = default;

  // The operations in the native contract's order. An absent name, map or placement is the caller's
  // "missing" value; the bridge sends "" or "{}" in its place.
  virtual void LogEvent(const std::optional<std::string>& eventName, const std::optional<EventData>& eventData) = 0;
  virtual bool IsInterAdsAvailable() = 0;
  virtual void ShowInterAds(std::int32_t requestCode) = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowRECTAds() = 0;
  virtual void HideAllBannerAds() = 0;
  virtual void HideAllRectAds() = 0;
  virtual void EnableResumeAds() = 0;
  virtual std::int32_t GetRemoteConfigIntValue(const std::string& key) = 0;
  virtual bool GetRemoteConfigBoolValue(const std::string& key) = 0;
  virtual void OpenInternetSetting() = 0;
  virtual void ActiveFlashLight() = 0;
  virtual void Vibrate(std::int64_t durationInMs) = 0;
  virtual bool IsOnline() = 0;
  virtual void DisableAdsInter() = 0;
  virtual void EnableAdsInter() = 0;
  virtual void LoadOpenAppAds() = 0;
  virtual void ShowOpenAppAds() = 0;
  virtual bool IsOpenAppAdsAvailable() = 0;
  virtual bool IsConsentFlowFinish() = 0;
  virtual bool AdMobCanRequestAds() = 0;
  virtual void ShowNativeAdVerySmall(std::int32_t pos) = 0;
  virtual void HideNativeAdVerySmall() = 0;
  virtual void ShowNativeAdCollapsible(std::int32_t pos) = 0;
  virtual void ShowNativeAdMedium(std::int32_t pos) = 0;
  virtual void HideAllNativeAds() = 0;
  virtual std::int32_t GetNativeAdLayoutHeightPx(std::int32_t adType) = 0;
  virtual void SetFreeMedium(bool isFree) = 0;
  virtual bool IsNativeAdReady(std::int32_t adType) = 0;
  virtual void SyncAdDisplayPlacement(const std::optional<std::string>& placement) = 0;
  virtual void SyncInterDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd,
                                     std::int32_t adInter) = 0;
  virtual void SyncNativeDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd,
                                      std::int32_t adInter) = 0;
};

}  // namespace quelmar

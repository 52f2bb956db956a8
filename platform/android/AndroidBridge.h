#pragma once
// The native library on a phone: every bridge operation is a JNI static call on the Java class
// com.pelko.lib.AndroidBridge. A call that cannot be made (no VM, class or method missing, a Java
// exception) is logged and answers false / 0, so the app keeps running without that piece of the library;
// IsOnline then answers true, since an unknown connection is no reason to cover the app with the
// lost-connection popup.

#include <jni.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/core/GameConstants.h"
#include "app/sdk/BridgeMethod.h"
#include "app/sdk/IPelkoBridge.h"

namespace android {

struct AndroidBridgeOptions {
  // JNI form of the Java class; another class stands in for it in tests.
  std::string javaClass = "com/pelko/lib/AndroidBridge";
  // Interstitials, banners and medium rectangles are not requested at all.
  bool adsOff = quelmar::GameConstants::ADS_OFF;
};

class AndroidBridge final : public quelmar::IPelkoBridge {
 public:
  AndroidBridge();
  explicit AndroidBridge(AndroidBridgeOptions options);
  ~AndroidBridge() override;
  AndroidBridge(const AndroidBridge&) = delete;
  AndroidBridge& operator=(const AndroidBridge&) = delete;

  // Whether the Java class was found when the bridge was made.
  bool HasJavaClass() const { return _javaBridge != nullptr; }

  void LogEvent(const std::optional<std::string>& eventName,
                const std::optional<quelmar::EventData>& eventData) override;
  bool IsInterAdsAvailable() override;
  void ShowInterAds(std::int32_t requestCode) override;
  void ShowBanner() override;
  void ShowRECTAds() override;
  void HideAllBannerAds() override;
  void HideAllRectAds() override;
  void EnableResumeAds() override;
  std::int32_t GetRemoteConfigIntValue(const std::string& key) override;
  bool GetRemoteConfigBoolValue(const std::string& key) override;
  void OpenInternetSetting() override;
  void ActiveFlashLight() override;
  void Vibrate(std::int64_t durationInMs) override;
  bool IsOnline() override;
  void DisableAdsInter() override;
  void EnableAdsInter() override;
  void LoadOpenAppAds() override;
  void ShowOpenAppAds() override;
  bool IsOpenAppAdsAvailable() override;
  bool IsConsentFlowFinish() override;
  bool AdMobCanRequestAds() override;
  void ShowNativeAdVerySmall(std::int32_t pos) override;
  void HideNativeAdVerySmall() override;
  void ShowNativeAdCollapsible(std::int32_t pos) override;
  void ShowNativeAdMedium(std::int32_t pos) override;
  void HideAllNativeAds() override;
  std::int32_t GetNativeAdLayoutHeightPx(std::int32_t adType) override;
  void SetFreeMedium(bool isFree) override;
  bool IsNativeAdReady(std::int32_t adType) override;
  void SyncAdDisplayPlacement(const std::optional<std::string>& placement) override;
  void SyncInterDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd, std::int32_t adInter) override;
  void SyncNativeDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd, std::int32_t adInter) override;

 private:
  // The Java methods, one per operation; names and signatures live in one table beside the calls.
  using JavaArgument = std::variant<std::int32_t, std::int64_t, bool, std::string_view>;

  // Calls the method and checks for a Java exception; empty when the call could not be made.
  std::optional<jvalue> Call(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments = {});
  void CallVoid(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments = {});
  bool CallBoolean(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments = {});
  std::int32_t CallInt(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments = {});
  jmethodID MethodId(JNIEnv* env, quelmar::BridgeMethod method);

  AndroidBridgeOptions _options;
  jclass _javaBridge = nullptr;  // the process's global reference (android::JavaClass)
  std::array<jmethodID, quelmar::BRIDGE_METHOD_COUNT> _methodIds{};
};

}  // namespace android

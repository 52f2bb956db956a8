#pragma once
// The bridge's methods as data, one line each beside IPelkoBridge: our name (the interface's), the Java
// static method's name, its JNI signature and the names its arguments carry in records and traces. The
// argument and result types are the interface's own (the checker reads them from the member function).
// The Android bridge's method table, the simulated library's recorded names and the bridge checker's
// dispatcher all take their lists from here, so a new method is its interface line, one line below and its
// behaviour.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "app/sdk/IPelkoBridge.h"

// X(name, javaName, jniSignature, argumentNames...) in the interface's order.
#define QUELMAR_BRIDGE_METHODS(X)                                                                \
  X(LogEvent, LogEvent, "(Ljava/lang/String;Ljava/lang/String;)V", "eventName", "eventData")     \
  X(IsInterAdsAvailable, IsInterAdsAvailable, "()Z")                                             \
  X(ShowInterAds, ShowInterAds, "(I)V", "requestCode")                                           \
  X(ShowBanner, ShowBanner, "()V")                                                               \
  X(ShowRECTAds, ShowMRECT, "()V")                                                               \
  X(HideAllBannerAds, HideAllBannerAds, "()V")                                                   \
  X(HideAllRectAds, HideAllRectAds, "()V")                                                       \
  X(EnableResumeAds, EnableResumeAds, "()V")                                                     \
  X(GetRemoteConfigIntValue, GetRemoteConfigIntValue, "(Ljava/lang/String;)I", "key")            \
  X(GetRemoteConfigBoolValue, GetRemoteConfigBoolValue, "(Ljava/lang/String;)Z", "key")          \
  X(OpenInternetSetting, OpenInternetSetting, "()V")                                             \
  X(ActiveFlashLight, ActiveFlashLight, "()V")                                                   \
  X(Vibrate, Vibrate, "(J)V", "durationMs")                                                      \
  X(IsOnline, IsOnline, "()Z")                                                                   \
  X(DisableAdsInter, DisableAdsInter, "()V")                                                     \
  X(EnableAdsInter, EnableAdsInter, "()V")                                                       \
  X(LoadOpenAppAds, LoadOpenAppAds, "()V")                                                       \
  X(ShowOpenAppAds, ShowOpenAppAds, "()V")                                                       \
  X(IsOpenAppAdsAvailable, IsOpenAppAdsAvailable, "()Z")                                         \
  X(IsConsentFlowFinish, IsConsentFlowFinish, "()Z")                                             \
  X(AdMobCanRequestAds, AdMobCanRequestAds, "()Z")                                               \
  X(ShowNativeAdVerySmall, ShowNativeAdVerySmall, "(I)V", "pos")                                 \
  X(HideNativeAdVerySmall, HideNativeAdVerySmall, "()V")                                         \
  X(ShowNativeAdCollapsible, ShowNativeAdCollapsible, "(I)V", "pos")                             \
  X(ShowNativeAdMedium, ShowNativeAdMedium, "(I)V", "pos")                                       \
  X(HideAllNativeAds, HideAllNativeAds, "()V")                                                   \
  X(GetNativeAdLayoutHeightPx, GetNativeAdLayoutHeightPx, "(I)I", "adType")                      \
  X(SetFreeMedium, SetFreeMedium, "(Z)V", "isFree")                                              \
  X(IsNativeAdReady, IsNativeAdReady, "(I)Z", "adType")                                          \
  X(SyncAdDisplayPlacement, SetAdDisplayPlacement, "(Ljava/lang/String;)V", "placement")         \
  X(SyncInterDisplayCount, SetInterDisplayCount, "(IIII)V", "count", "session", "rd", "adInter") \
  X(SyncNativeDisplayCount, SetNativeDisplayCount, "(IIII)V", "count", "session", "rd", "adInter")

namespace quelmar {

#define QUELMAR_BRIDGE_METHOD_ENUM(name, ...) name,
enum class BridgeMethod : std::uint8_t { QUELMAR_BRIDGE_METHODS(QUELMAR_BRIDGE_METHOD_ENUM) };
#undef QUELMAR_BRIDGE_METHOD_ENUM

struct BridgeMethodInfo {
  static constexpr std::size_t MAX_ARGUMENTS = 4;

  const char* name;       // IPelkoBridge's
  const char* javaName;   // the static method of the Java class
  const char* signature;  // JNI; the result type is its last letter: V, Z or I
  std::array<const char*, MAX_ARGUMENTS> argumentNames;
  std::size_t argumentCount;
};

namespace detail {

template <typename... Names>
constexpr BridgeMethodInfo MakeBridgeMethodInfo(const char* name, const char* javaName, const char* signature,
                                                Names... argumentNames) {
  static_assert(sizeof...(Names) <= BridgeMethodInfo::MAX_ARGUMENTS);
  return {name, javaName, signature, {argumentNames...}, sizeof...(Names)};
}

}  // namespace detail

#define QUELMAR_BRIDGE_METHOD_INFO(name, javaName, ...) \
  detail::MakeBridgeMethodInfo(#name, #javaName __VA_OPT__(, ) __VA_ARGS__),
inline constexpr std::array BRIDGE_METHODS{QUELMAR_BRIDGE_METHODS(QUELMAR_BRIDGE_METHOD_INFO)};
#undef QUELMAR_BRIDGE_METHOD_INFO

inline constexpr std::size_t BRIDGE_METHOD_COUNT = BRIDGE_METHODS.size();

constexpr const BridgeMethodInfo& InfoOf(BridgeMethod method) {
  return BRIDGE_METHODS[static_cast<std::size_t>(method)];
}

namespace detail {

// The table's arity and result letter agree with the interface's declarations.
template <typename R, typename... Params>
constexpr bool Matches(R (IPelkoBridge::*)(Params...), const BridgeMethodInfo& info) {
  std::string_view signature = info.signature;
  const char result = signature.back();
  const bool resultMatches = std::is_void_v<R>         ? result == 'V'
                             : std::is_same_v<R, bool> ? result == 'Z'
                                                       : result == 'I';
  return resultMatches && sizeof...(Params) == info.argumentCount;
}

#define QUELMAR_BRIDGE_METHOD_CHECK(name, ...)                            \
  static_assert(Matches(&IPelkoBridge::name, InfoOf(BridgeMethod::name)), \
                "the bridge table's line for " #name " disagrees with IPelkoBridge");
QUELMAR_BRIDGE_METHODS(QUELMAR_BRIDGE_METHOD_CHECK)
#undef QUELMAR_BRIDGE_METHOD_CHECK

}  // namespace detail

}  // namespace quelmar

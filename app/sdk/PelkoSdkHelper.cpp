/*
 * Turns the native library's named callbacks into hub messages, broadcasts, log lines and changes
 * of shared state. OnSingletonCreated registers the receiver, and Receive finds the handler by
 * name and runs it inside a guarded call. An interstitial ends in OnShowInterAds or, when a
 * full-screen native ad follows it, in OnNativeAdFullScreenClosed, with the request code held in
 * _interCode in between. Closing a collapsible native ad puts up the very small one and starts a
 * timed routine that brings the collapsible ad back, unless DisableAutoShowCollapse kills it
 * first.
 */
#include "app/sdk/PelkoSdkHelper.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/PelkoConstants.h"
#include "app/sdk/messages/AOAClosed.h"
#include "app/sdk/messages/AOAFailedToLoad.h"
#include "app/sdk/messages/HideOpenAdsEvent.h"
#include "app/sdk/messages/InterAdsCallback.h"
#include "app/sdk/messages/NetworkStateEvent.h"
#include "app/sdk/messages/PelkoSdkCallbackMessage.h"
#include "app/sdk/messages/RewardHiddenEvent.h"
#include "app/sdk/messages/ShakeDeviceEvent.h"
#include "app/sdk/messages/ShowOpenAdsEvent.h"
#include "app/sdk/messages/VideoAdsCallback.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/core/Errors.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/messaging/IMessageHub.h"

namespace quelmar {
namespace {

using engine::Log;

// Resolved on each use instead of being cached, so the hub must be registered by the time a
// callback publishes.
engine::IMessageHub& Hub() { return ServiceLocator::Instance().Resolve<engine::IMessageHub>(); }

using Callback = void (PelkoSdkHelper::*)(const std::string&);

// A handler can be reached by name only through an entry here, and the match is exact, including
// case. Adding a callback therefore means adding both the method and its row.
const std::unordered_map<std::string_view, Callback>& Callbacks() {
  // Built once, on first use. The keys are views of string literals, which live as long as the
  // program, so they cannot dangle.
  static const std::unordered_map<std::string_view, Callback> table = {
      {"OnVideoAdFailed", &PelkoSdkHelper::OnVideoAdFailed},
      {"OnVideoAdRewarded", &PelkoSdkHelper::OnVideoAdRewarded},
      {"OnVideoRewardedWithCode", &PelkoSdkHelper::OnVideoRewardedWithCode},
      {"OnShowInterAds", &PelkoSdkHelper::OnShowInterAds},
      {"OnLoginInComplete", &PelkoSdkHelper::OnLoginInComplete},
      {"OnGetUserInfo", &PelkoSdkHelper::OnGetUserInfo},
      {"OnGetUserInfoFailed", &PelkoSdkHelper::OnGetUserInfoFailed},
      {"OnRefCheckInSuccess", &PelkoSdkHelper::OnRefCheckInSuccess},
      {"OnRefCheckInFail", &PelkoSdkHelper::OnRefCheckInFail},
      {"OnGetRefDataSuccess", &PelkoSdkHelper::OnGetRefDataSuccess},
      {"OnGetRefDataFail", &PelkoSdkHelper::OnGetRefDataFail},
      {"OnNetworkAvailable", &PelkoSdkHelper::OnNetworkAvailable},
      {"OnNetworkLost", &PelkoSdkHelper::OnNetworkLost},
      {"OnDeviceShake", &PelkoSdkHelper::OnDeviceShake},
      {"OnShowOpenAds", &PelkoSdkHelper::OnShowOpenAds},
      {"OnHideOpenAds", &PelkoSdkHelper::OnHideOpenAds},
      {"OnAOAFailedToLoad", &PelkoSdkHelper::OnAOAFailedToLoad},
      {"OnAOAClosed", &PelkoSdkHelper::OnAOAClosed},
      {"OnRewardHidden", &PelkoSdkHelper::OnRewardHidden},
      {"OnNativeAdFailedToLoad", &PelkoSdkHelper::OnNativeAdFailedToLoad},
      {"OnNativeAdSmallFailedToLoad", &PelkoSdkHelper::OnNativeAdSmallFailedToLoad},
      {"OnNativeAdClicked", &PelkoSdkHelper::OnNativeAdClicked},
      {"OnNativeAdImpression", &PelkoSdkHelper::OnNativeAdImpression},
      {"OnNativeAdCollapsibleClosed", &PelkoSdkHelper::OnNativeAdCollapsibleClosed},
      {"OnInterDisplayed", &PelkoSdkHelper::OnInterDisplayed},
      {"OnInterHidden", &PelkoSdkHelper::OnInterHidden},
      {"OnNativeAdFullScreenClosed", &PelkoSdkHelper::OnNativeAdFullScreenClosed},
      {"ShowLastNativeAd", &PelkoSdkHelper::ShowLastNativeAd},
  };
  return table;
}

}  // namespace

void PelkoSdkHelper::OnSingletonCreated() {
  // Runs before the adoption check, so a copy that is about to go gets a bridge too.
  _pelkoBridge = GameSingleton::CreateBridge();
  // A copy is on its way out; the native library keeps talking to the adopted instance.
  if (!IsAdoptedInstance()) return;
  const std::string name(PelkoConstants::SDK_OBJECT_NAME);
  Object().SetName(name);
  if (!GetEngine().LaunchAddress().empty()) Log::Info("Application Cold start from deeplink");
  // The scope token is captured by value because it has to be read before anything else: when it
  // is dead, the || stops before IsDestroyed() is called on this.
  GetEngine().NativeCallbacks().SetReceiver(
      name, [this, owner = Scope().Token()](const engine::NativeCallback& callback) {
        // The receiver outlives this helper in the queue; the helper's own scope says whether it is there.
        if (!owner.IsAlive() || IsDestroyed()) {
          engine::EngineLog::Warning("Native callback " + callback.methodName +
                                     " arrived after PelkoSdkHelper was destroyed; dropped.");
          return;
        }
        Receive(callback);
      });
}

void PelkoSdkHelper::Receive(const engine::NativeCallback& callback) {
  auto it = Callbacks().find(callback.methodName);
  // Unknown names are dropped with a warning, so a native library that sends more callbacks than
  // the table lists does no harm here.
  if (it == Callbacks().end()) {
    Log::Warning("PelkoSdkHelper has no callback named '" + callback.methodName + "'; dropped.");
    return;
  }
  // A failing subscriber must not take the frame loop down with it; the failure is reported and the next
  // callback is delivered as usual.
  engine::GuardedCall([&] { return "PelkoSdkHelper." + callback.methodName; },
                      [&] { (this->*(it->second))(callback.payload); });
}

// Accepts a payload only if all of it is one decimal number that fits 32 bits. "12" gives 12 and
// "-3" gives -3, while "12a", " 12", "+12" and "3000000000" give nullopt and an error in the log.
std::optional<std::int32_t> PelkoSdkHelper::ParseRequestCode(std::string_view callbackName,
                                                             const std::string& payload) {
  std::int32_t code = 0;
  const char* begin = payload.data();
  const char* end = begin + payload.size();
  auto [stop, error] = std::from_chars(begin, end, code);
  // from_chars succeeds on a leading number and ignores what follows, so stop must be compared
  // with end: for "12a" it reads 12 and stops at the 'a'.
  if (payload.empty() || error != std::errc() || stop != end) {
    Log::Error(std::string(callbackName) + ": the request code '" + payload +
               "' is not a decimal integer; nothing is published.");
    return std::nullopt;
  }
  return code;
}

// AdsHelper subscribes to this message; on receiving it, it clears the in-flight flag and runs the
// continuation stored under the code. Publishing too early or twice would therefore upset the
// order of interstitials.
void PelkoSdkHelper::PublishInterAdsCallback(std::int32_t code) { Hub().Publish(InterAdsCallback{this, code}); }

// Login, user information and referral results all leave as this one message type. Subscribers get
// just the text, not the name of the callback it came from.
void PelkoSdkHelper::PublishSdkMessage(const std::string& content) {
  Hub().Publish(PelkoSdkCallbackMessage{this, content});
}

// --- Rewarded video -------------------------------------------------------------------------------------

void PelkoSdkHelper::OnVideoAdFailed(const std::string& description) { Log::Info("OnVideoAdFailed: " + description); }

// Logged only; the message that lets AdsHelper continue comes from OnVideoRewardedWithCode, which
// carries the request code.
void PelkoSdkHelper::OnVideoAdRewarded(const std::string& placement) { Log::Info("OnVideoAdRewarded: " + placement); }

void PelkoSdkHelper::OnVideoRewardedWithCode(const std::string& code) {
  Log::Info("OnVideoRewardedWithCode: " + code);
  // A code that does not parse publishes nothing, so no continuation can run under a wrong number.
  if (auto requestCode = ParseRequestCode("OnVideoRewardedWithCode", code)) {
    Hub().Publish(VideoAdsCallback{this, *requestCode});
  }
}

// Goes out on the broadcast channel, not the hub, so a hub subscription does not receive it.
void PelkoSdkHelper::OnRewardHidden(const std::string&) { engine::BroadcastChannel::Publish(RewardHiddenEvent{}); }

// --- Interstitials --------------------------------------------------------------------------------------

void PelkoSdkHelper::OnInterDisplayed(const std::string&) {
  // Stays true until the interstitial ends in OnShowInterAds or, with a native ad after it, in
  // OnNativeAdFullScreenClosed.
  GameSingleton::Instance().IsShowingFullScreen.SetValue(true);
  // A reload timer left running could put the collapsible ad up while the interstitial is on
  // screen.
  DisableAutoShowCollapse();
}

// Changes no state: the end of the request is taken from OnShowInterAds, which has the code.
void PelkoSdkHelper::OnInterHidden(const std::string&) { Log::Info("OnInterHidden"); }

// Ends an interstitial request, or postpones its end. With code "7" and no native ad pending, 7 is
// published here; with one pending, "7" is kept in _interCode and published when that ad closes.
void PelkoSdkHelper::OnShowInterAds(const std::string& code) {
  Log::Info("OnShowInterAds: " + code);
  auto requestCode = ParseRequestCode("OnShowInterAds", code);
  if (!requestCode) return;
  auto& root = GameSingleton::Instance();
  if (!root.PendingShowNativeAfterInter) {
    PublishInterAdsCallback(*requestCode);
    // Follows the publish, so a subscriber that runs during it still sees the full-screen state as
    // true.
    root.IsShowingFullScreen.SetValue(false);
    return;
  }
  // A full-screen native ad follows: the continuation waits until that one is closed too.
  _interCode = std::to_string(*requestCode);
  // The flag covers one interstitial; AdsHelper::ShowInterAds decides again for the next.
  root.PendingShowNativeAfterInter = false;
}

void PelkoSdkHelper::OnNativeAdFullScreenClosed(const std::string&) {
  Log::Info("OnNativeAdFullScreenClosed: " + _interCode.value_or(std::string(Log::NullText)));
  // A close with no code held back, such as a second close in a row, has no request to end.
  if (!_interCode) {
    Log::Error("OnNativeAdFullScreenClosed: no interstitial request code is held back; nothing is published.");
    return;
  }
  // The text was written by std::to_string in OnShowInterAds, so it parses back to the same
  // number.
  auto requestCode = ParseRequestCode("OnNativeAdFullScreenClosed", *_interCode);
  if (!requestCode) return;
  // Each held-back code is handed over once: a repeated close must not end a later interstitial early.
  _interCode.reset();
  // Uses the parsed copy, since _interCode is already empty. If a subscriber's work leads to
  // another code being held back, the reset can no longer wipe it out.
  PublishInterAdsCallback(*requestCode);
  GameSingleton::Instance().IsShowingFullScreen.SetValue(false);
}

// --- Login, user information and referral ---------------------------------------------------------------

void PelkoSdkHelper::OnLoginInComplete(const std::string& data) {
  Log::Info("OnLoginInComplete: " + data);
  PublishSdkMessage(data);
}

void PelkoSdkHelper::OnGetUserInfo(const std::string& data) {
  Log::Info("OnGetUserInfo: " + data);
  PublishSdkMessage(data);
}

void PelkoSdkHelper::OnGetUserInfoFailed(const std::string& mesage) {
  Log::Info("OnGetUserInfoFailed: " + mesage);
  PublishSdkMessage(mesage);
}

void PelkoSdkHelper::OnRefCheckInSuccess(const std::string&) {
  Log::Info("OnRefCheckInSuccess");
  // The payload is ignored and this fixed text is sent in its place, so subscribers can compare
  // against it.
  PublishSdkMessage("OnRefCheckInSuccess");
}

void PelkoSdkHelper::OnRefCheckInFail(const std::string& message) {
  Log::Info("OnRefCheckInFail: " + message);
  PublishSdkMessage(message);
}

void PelkoSdkHelper::OnGetRefDataSuccess(const std::string& data) {
  Log::Info("OnGetRefDataSuccess: " + data);
  // Subscribers receive the raw text first, valid JSON or not; the parsing below serves only the
  // log.
  PublishSdkMessage(data);
  // Checked on the text before parsing, so data nested too deeply is never built into a document.
  if (!engine::JsonDepthWithin(data)) {
    Log::Error("OnGetRefDataSuccess: the referral data is " + engine::JsonTooDeepText());
    return;
  }
  auto document = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
  // Malformed text gives a discarded value instead of an exception; that is not an object, so it
  // ends here as well. The contains test matters because operator[] on this non-const document
  // would insert a null "code" if it were missing.
  if (!document.is_object() || !document.contains("code")) {
    Log::Error("OnGetRefDataSuccess: the referral data is not a JSON object with a member \"code\"");
    return;
  }
  const auto& code = document["code"];
  // get<std::string> throws on other types, hence the dump: {"code":"AB"} logs AB and {"code":42}
  // logs 42.
  Log::Info("Referral code: " + (code.is_string() ? code.get<std::string>() : code.dump()));
}

void PelkoSdkHelper::OnGetRefDataFail(const std::string& message) {
  Log::Info("OnGetRefDataFail: " + message);
  PublishSdkMessage(message);
}

// --- Device and app-open ad -----------------------------------------------------------------------------

void PelkoSdkHelper::OnNetworkAvailable(const std::string&) { Hub().Publish(NetworkStateEvent{this, true}); }

// Same event type as OnNetworkAvailable, with false for the lost connection, so one subscription
// follows both changes.
void PelkoSdkHelper::OnNetworkLost(const std::string&) { Hub().Publish(NetworkStateEvent{this, false}); }

void PelkoSdkHelper::OnDeviceShake(const std::string&) { Hub().Publish(ShakeDeviceEvent{this}); }

// The app-open ad callbacks from here to OnAOAClosed use the broadcast channel and pass on no
// payload; the event's type is the whole message.
void PelkoSdkHelper::OnShowOpenAds(const std::string&) { engine::BroadcastChannel::Publish(ShowOpenAdsEvent{}); }

void PelkoSdkHelper::OnHideOpenAds(const std::string&) { engine::BroadcastChannel::Publish(HideOpenAdsEvent{}); }

void PelkoSdkHelper::OnAOAFailedToLoad(const std::string&) { engine::BroadcastChannel::Publish(AOAFailedToLoad{}); }

void PelkoSdkHelper::OnAOAClosed(const std::string&) { engine::BroadcastChannel::Publish(AOAClosed{}); }

// --- Native ads -----------------------------------------------------------------------------------------

void PelkoSdkHelper::OnNativeAdFailedToLoad(const std::string& error) {
  Log::Error("Native Ad Failed To Load: " + error);
}

void PelkoSdkHelper::OnNativeAdSmallFailedToLoad(const std::string& error) {
  Log::Error("Native Ad Small Failed To Load: " + error);
}

void PelkoSdkHelper::OnNativeAdClicked(const std::string& type) { Log::Info("Native Ad Clicked: " + type); }

void PelkoSdkHelper::OnNativeAdImpression(const std::string& type) {
  Log::Info("Native Ad Impression: " + type);
  // Only ArgumentError is absorbed here. Other exceptions travel up to the guarded call in
  // Receive, which reports them.
  try {
    ServiceLocator::Instance().Resolve<AnalyticHelper>().SyncNativeDisplayCountAfterImpression();
  } catch (const engine::ArgumentError&) {
    // The count is best effort; an unreadable analytics record must not stop the callback.
  }
}

// Puts the very small ad up at once and plans the collapsible one's return. With a remote value of
// 30 it comes back after 30 seconds; with 0 or less no routine starts and the small ad stays.
void PelkoSdkHelper::OnNativeAdCollapsibleClosed(const std::string&) {
  Log::Info("Native Ad Closed Collapsible");
  auto& root = GameSingleton::Instance();
  // Both bridges are needed: the root's shows the small ad, this helper's own reads the delay and
  // later performs the reload.
  if (!root.HasNativeBridge() || !_pelkoBridge) {
    Log::Error("OnNativeAdCollapsibleClosed: there is no native bridge; nothing is shown.");
    return;
  }
  root.NativeBridge().ShowNativeAdVerySmall(1);
  // Read again at each close, so a changed remote value applies from the next close on.
  _timeReloadCollapseAd = _pelkoBridge->GetRemoteConfigIntValue(std::string(RK_TIME_RELOAD_COLLAPSE_NATIVE));
  // An earlier timer has to go before the handle is overwritten, or it would run on with nothing
  // left to kill it by.
  DisableAutoShowCollapse();
  if (_timeReloadCollapseAd > 0) {
    // The routine uses members of this helper, hence the scope token passed with it. The handle is
    // kept so that DisableAutoShowCollapse can find the routine.
    _autoShowCollapse = GetEngine().Routines().Run(AutoShowCollapse(), Scope().Token());
  }
}

// Performs one reload and ends; the next one starts only when the collapsible ad is closed again.
// The kill in DisableAutoShowCollapse takes effect during the wait, before either ad is touched.
engine::Routine PelkoSdkHelper::AutoShowCollapse() {
  // Real time: the app's time scale must not stretch the ad's timing.
  co_await engine::WaitForRealSeconds(static_cast<double>(_timeReloadCollapseAd));
  Log::Info("[Native ad] Reload Native Ad Closed Collapsible");
  // The small ad was only filling in, so it is removed before the collapsible one takes its place.
  _pelkoBridge->HideNativeAdVerySmall();
  _pelkoBridge->ShowNativeAdCollapsible(1);
}

// May be called at any time, also when no timer was ever started. AdsHelper calls it when it hides
// ads or replays a native type of none.
void PelkoSdkHelper::DisableAutoShowCollapse() {
  if (!_autoShowCollapse.IsValid()) return;
  GetEngine().Routines().Kill(_autoShowCollapse);
  // Emptied so that a second call returns early instead of killing the same handle again.
  _autoShowCollapse = {};
}

bool PelkoSdkHelper::IsAutoShowCollapseRunning() const {
  // A valid handle is not proof enough: AutoShowCollapse does not clear it when it finishes, so
  // the scheduler is asked as well.
  return _autoShowCollapse.IsValid() && GetEngine().Routines().IsRunning(_autoShowCollapse);
}

void PelkoSdkHelper::ShowLastNativeAd(const std::string&) {
  Log::Info("[SHOW LAST AD] Call back show last ad from Native");
  // Native callbacks can arrive before AdsHelper is registered, so this is tested before Resolve
  // is called.
  if (!ServiceLocator::Instance().IsRegistered<AdsHelper>()) {
    Log::Warning("ShowLastNativeAd: the ads helper is not created yet; nothing to put back.");
    return;
  }
  // AdsHelper holds the remembered types, so what comes back, if anything, is decided there.
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowLastAd();
}

}  // namespace quelmar

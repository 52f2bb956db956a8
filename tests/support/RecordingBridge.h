/*
 * Stands in for the native side by turning each bridge call into a line of text that a test can
 * compare. Calls without arguments store their bare name, integer arguments are formatted by Call,
 * and simple yes/no queries go through Record, which stores the name and hands back the field's
 * value. Nothing is displayed or sent, and no call changes an answer, so a test sets the fields
 * before running the code and reads the lists afterwards.
 */
#pragma once
// A native bridge for tests: records every call in order, keeps the analytics events apart with their
// parameters, and answers queries from fields the test sets.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/sdk/IPelkoBridge.h"

namespace testsupport {

// Tests compare the stored texts exactly, so a change to their format, even an added space after a
// comma, changes what they must expect.
class RecordingBridge : public quelmar::IPelkoBridge {
 public:
  struct Event {
    std::string name;
    quelmar::EventData parameters;
  };

  // Every call, as "Operation" or "Operation(arg1,arg2)".
  std::vector<std::string> calls;
  // Grows together with calls: one LogEvent adds an entry here and "LogEvent(name)" there.
  std::vector<Event> events;

  // Answers.
  bool interAdsAvailable = false;
  // The defaults describe a device that is online and allowed to request ads, but has none ready
  // yet.
  bool online = true;
  bool openAppAdsAvailable = false;
  bool consentFlowFinished = true;
  bool canRequestAds = true;
  // A key that is not in the map answers 0.
  std::map<std::string, std::int32_t> remoteInts;
  // A key that is not in the map answers false.
  std::map<std::string, bool> remoteBools;
  std::map<std::int32_t, bool> nativeAdReady;
  // Answered for every ad type alike.
  std::int32_t nativeAdLayoutHeightPx = 0;

  // The events of that name, oldest first.
  std::vector<Event> EventsNamed(const std::string& name) const {
    // Returns copies, so the result stays usable after Clear or further events.
    std::vector<Event> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [&](const Event& event) { return event.name == name; });
    return found;
  }
  // Compares the whole text: CountCalls("Vibrate") finds nothing when the entry is "Vibrate(50)".
  std::size_t CountCalls(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
  }
  // Forgets what was recorded but keeps the answers the test has set.
  void Clear() {
    calls.clear();
    events.clear();
  }

  void LogEvent(const std::optional<std::string>& eventName,
                const std::optional<quelmar::EventData>& eventData) override {
    // A missing name is stored as an empty one and missing data as empty data, so a test cannot
    // tell either pair apart.
    events.push_back({eventName.value_or(""), eventData.value_or(quelmar::EventData{})});
    calls.push_back("LogEvent(" + eventName.value_or("") + ")");
  }
  bool IsInterAdsAvailable() override { return Record("IsInterAdsAvailable", interAdsAvailable); }
  void ShowInterAds(std::int32_t requestCode) override { calls.push_back(Call("ShowInterAds", {requestCode})); }
  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void ShowRECTAds() override { calls.push_back("ShowRECTAds"); }
  void HideAllBannerAds() override { calls.push_back("HideAllBannerAds"); }
  void HideAllRectAds() override { calls.push_back("HideAllRectAds"); }
  void EnableResumeAds() override { calls.push_back("EnableResumeAds"); }
  std::int32_t GetRemoteConfigIntValue(const std::string& key) override {
    calls.push_back("GetRemoteConfigIntValue(" + key + ")");
    // Looks up with find, because operator[] would add the key to the test's map.
    auto it = remoteInts.find(key);
    return it == remoteInts.end() ? 0 : it->second;
  }
  bool GetRemoteConfigBoolValue(const std::string& key) override {
    calls.push_back("GetRemoteConfigBoolValue(" + key + ")");
    auto it = remoteBools.find(key);
    return it != remoteBools.end() && it->second;
  }
  void OpenInternetSetting() override { calls.push_back("OpenInternetSetting"); }
  void ActiveFlashLight() override { calls.push_back("ActiveFlashLight"); }
  void Vibrate(std::int64_t durationInMs) override { calls.push_back(Call("Vibrate", {durationInMs})); }
  bool IsOnline() override { return Record("IsOnline", online); }
  void DisableAdsInter() override { calls.push_back("DisableAdsInter"); }
  void EnableAdsInter() override { calls.push_back("EnableAdsInter"); }
  void LoadOpenAppAds() override { calls.push_back("LoadOpenAppAds"); }
  void ShowOpenAppAds() override { calls.push_back("ShowOpenAppAds"); }
  bool IsOpenAppAdsAvailable() override { return Record("IsOpenAppAdsAvailable", openAppAdsAvailable); }
  bool IsConsentFlowFinish() override { return Record("IsConsentFlowFinish", consentFlowFinished); }
  bool AdMobCanRequestAds() override { return Record("AdMobCanRequestAds", canRequestAds); }
  void ShowNativeAdVerySmall(std::int32_t pos) override { calls.push_back(Call("ShowNativeAdVerySmall", {pos})); }
  void HideNativeAdVerySmall() override { calls.push_back("HideNativeAdVerySmall"); }
  void ShowNativeAdCollapsible(std::int32_t pos) override { calls.push_back(Call("ShowNativeAdCollapsible", {pos})); }
  void ShowNativeAdMedium(std::int32_t pos) override { calls.push_back(Call("ShowNativeAdMedium", {pos})); }
  void HideAllNativeAds() override { calls.push_back("HideAllNativeAds"); }
  // The type is only recorded; it does not affect the answer.
  std::int32_t GetNativeAdLayoutHeightPx(std::int32_t adType) override {
    calls.push_back(Call("GetNativeAdLayoutHeightPx", {adType}));
    return nativeAdLayoutHeightPx;
  }
  void SetFreeMedium(bool isFree) override {
    // Written out by hand because Call formats integers and would show true as 1.
    calls.push_back(std::string("SetFreeMedium(") + (isFree ? "true" : "false") + ")");
  }
  bool IsNativeAdReady(std::int32_t adType) override {
    calls.push_back(Call("IsNativeAdReady", {adType}));
    // A type the test has not listed counts as not ready.
    auto it = nativeAdReady.find(adType);
    return it != nativeAdReady.end() && it->second;
  }
  void SyncAdDisplayPlacement(const std::optional<std::string>& placement) override {
    // No placement and an empty placement both give "SyncAdDisplayPlacement()".
    calls.push_back("SyncAdDisplayPlacement(" + placement.value_or("") + ")");
  }
  void SyncInterDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd, std::int32_t adInter) override {
    calls.push_back(Call("SyncInterDisplayCount", {count, session, rd, adInter}));
  }
  void SyncNativeDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd,
                              std::int32_t adInter) override {
    calls.push_back(Call("SyncNativeDisplayCount", {count, session, rd, adInter}));
  }

 private:
  // Joins the arguments with commas and no spaces: "SyncInterDisplayCount" with 2, 1, 0, 5 gives
  // "SyncInterDisplayCount(2,1,0,5)". The 64-bit element type takes both the 32-bit arguments and
  // Vibrate's duration without narrowing.
  static std::string Call(const std::string& operation, std::initializer_list<std::int64_t> arguments) {
    std::string text = operation + "(";
    bool first = true;
    for (std::int64_t argument : arguments) {
      if (!first) text += ",";
      text += std::to_string(argument);
      first = false;
    }
    return text + ")";
  }
  // The answer is read by the caller before the name is stored, and is passed through unchanged.
  bool Record(const char* operation, bool answer) {
    calls.emplace_back(operation);
    return answer;
  }
};

}  // namespace testsupport

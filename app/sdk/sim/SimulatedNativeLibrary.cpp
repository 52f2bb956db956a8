/*
 * Stands in for the native library behind IPelkoBridge: it answers the bridge's calls from
 * options, remote values and a small model of which ads are on screen. A call is recorded, may
 * change that model, and may post a callback to the engine's queue under the receiver's object
 * name. Tick, run in the engine's input phase, moves what depends on time: the app-open ad's load
 * and the automatic closing of full-screen ads. One full-screen ad is up at a time, and CloseAd
 * ends it with the callbacks of its kind. Remote defaults are loaded before overrides, because
 * loading defaults replaces the whole table.
 */
#include "app/sdk/sim/SimulatedNativeLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <utility>

#include "app/core/GameConstants.h"
#include "app/sdk/PelkoConstants.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UICanvas.h"

namespace quelmar {
namespace {

using nlohmann::json;

// Added to the current time in due-time tests, so that a sum of doubles falling a rounding error
// short of the due moment still counts as reached instead of waiting another frame.
constexpr double TIME_EPSILON = 1e-9;
// The full-screen native ad that may follow an interstitial is asked for under this type.
constexpr std::int32_t FULL_SCREEN_NATIVE_TYPE = 3;
constexpr std::string_view LOG_PREFIX = "[native] ";

// Keys starting with an underscore are notes inside the JSON and are skipped. An empty key is not
// a comment, and the emptiness test also keeps front() from reading an empty string.
bool IsCommentKey(const std::string& key) { return !key.empty() && key.front() == '_'; }

// Expects a JSON integer. Unsigned values are tested apart because reading a huge one as signed
// would wrap: 18446744073709551615 would come out as -1 and seem to fit.
bool FitsInt32(const json& value) {
  if (value.is_number_unsigned()) {
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  }
  auto number = value.get<std::int64_t>();
  return number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
}

// The file's JSON, or the reason it has none.
std::optional<json> ReadJsonFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open the remote-config file '" + path + "'";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // The nesting depth is checked on the raw text, before the parser builds any value from it.
  if (!engine::JsonDepthWithin(text.str())) {
    error = "the remote-config file '" + path + "' is " + engine::JsonTooDeepText();
    return std::nullopt;
  }
  try {
    return json::parse(text.str());
  } catch (const json::exception& parseError) {
    // Not only syntax: a number beyond a double's range is refused as out_of_range.
    error = "the remote-config file '" + path + "' is not JSON: " + parseError.what();
    return std::nullopt;
  }
}

void Info(const std::string& text) { engine::Log::Info(std::string(LOG_PREFIX) + text); }
void Warning(const std::string& text) { engine::Log::Warning(std::string(LOG_PREFIX) + text); }

}  // namespace

// The phase handler needs a weak pointer to the finished object, which a constructor cannot
// provide, so construction and registration are joined here. Holding it weakly keeps the engine
// from extending the library's life.
std::shared_ptr<SimulatedNativeLibrary> SimulatedNativeLibrary::Create(engine::Engine& engine,
                                                                       SimulatedNativeOptions options) {
  auto library = std::make_shared<SimulatedNativeLibrary>(Key{}, engine, std::move(options));
  // The handler is left with the engine when the library goes (the library may outlive the engine's
  // frames, never the other way round); it then does nothing.
  engine.AddPhaseHandler(engine::FramePhase::Input, [weak = std::weak_ptr(library)] {
    if (auto self = weak.lock()) self->Tick();
  });
  return library;
}

// The creation time is the zero point for the consent delay, so that delay counts from here and
// not from the engine's start.
SimulatedNativeLibrary::SimulatedNativeLibrary(Key, engine::Engine& engine, SimulatedNativeOptions options)
    : _engine(engine), _options(std::move(options)), _createdAt(engine.GetTime().TimeSinceStart()) {}

double SimulatedNativeLibrary::Now() const { return _engine.GetTime().TimeSinceStart(); }

// --- Remote configuration -------------------------------------------------------------------------------

std::string SimulatedNativeLibrary::ValidateValue(const std::string& key, const json& value) const {
  if (key.empty()) return "a remote key is empty";
  // The test is on the JSON type, not the numeric value: 1.0 is a floating-point number and is
  // refused, although it is whole.
  if (!value.is_boolean() && !value.is_number_integer()) {
    return "remote key '" + key + "' has the " + std::string(value.type_name()) + " value " + value.dump() +
           "; only true/false or whole numbers are allowed";
  }
  if (value.is_number_integer() && !FitsInt32(value)) {
    return "remote key '" + key + "' has the value " + value.dump() + ", which does not fit 32 bits";
  }
  // A key that already has a kind keeps it: true is refused for an integer key and 1 for a boolean
  // one. An unknown key passes with either type.
  auto kind = _remoteKinds.find(key);
  if (kind != _remoteKinds.end()) {
    if (kind->second == RemoteKind::Bool && !value.is_boolean()) {
      return "remote key '" + key + "' takes true or false, not " + value.dump();
    }
    if (kind->second == RemoteKind::Int && !value.is_number_integer()) {
      return "remote key '" + key + "' takes a whole number, not " + value.dump();
    }
  }
  return {};
}

// Changes nothing and returns the first error found, or an empty string when all entries are
// acceptable. ApplyRemoteConfigOverrides relies on this to check everything before it writes.
std::string SimulatedNativeLibrary::ValidateOverrides(const json& overrides) const {
  if (!overrides.is_object()) {
    return "remote configuration must be a flat JSON object of keys and values, not a " +
           std::string(overrides.type_name());
  }
  for (const auto& [key, value] : overrides.items()) {
    if (IsCommentKey(key)) continue;
    if (auto error = ValidateValue(key, value); !error.empty()) return error;
  }
  return {};
}

// Returns an empty string on success. Values and kinds are gathered in locals and moved in only
// after the last entry has passed, so a bad file leaves the previous configuration whole. Success
// replaces both tables, which also discards overrides applied earlier.
std::string SimulatedNativeLibrary::LoadRemoteConfigDefaults(const std::string& path) {
  std::string error;
  auto document = ReadJsonFile(path, error);
  if (!document) return error;
  if (!document->is_object()) {
    return "the remote-config file '" + path + "' must hold a flat JSON object, not a " +
           std::string(document->type_name());
  }
  std::map<std::string, json, std::less<>> values;
  std::map<std::string, RemoteKind, std::less<>> kinds;
  for (const auto& [key, value] : document->items()) {
    if (IsCommentKey(key)) continue;
    // Kinds come from this file itself, not from whatever was loaded before.
    if (!value.is_boolean() && !(value.is_number_integer() && FitsInt32(value))) {
      return "in '" + path + "': remote key '" + key + "' has the value " + value.dump() +
             "; only true/false or whole numbers of 32 bits are allowed";
    }
    values[key] = value;
    kinds[key] = value.is_boolean() ? RemoteKind::Bool : RemoteKind::Int;
  }
  _remote = std::move(values);
  _remoteKinds = std::move(kinds);
  Info("remote-config defaults loaded from " + path);
  return {};
}

std::string SimulatedNativeLibrary::LoadRemoteConfigOverrides(const std::string& path) {
  std::string error;
  auto document = ReadJsonFile(path, error);
  if (!document) return error;
  error = ApplyRemoteConfigOverrides(*document);
  if (!error.empty()) return "in '" + path + "': " + error;
  return {};
}

// All or nothing: the whole object is validated before the first write, so one bad entry leaves
// every value as it was.
std::string SimulatedNativeLibrary::ApplyRemoteConfigOverrides(const json& overrides) {
  if (auto error = ValidateOverrides(overrides); !error.empty()) return error;
  for (const auto& [key, value] : overrides.items()) {
    if (IsCommentKey(key)) continue;
    if (_remoteKinds.find(key) == _remoteKinds.end()) {
      Warning("remote key '" + key + "' has no default; it is taken as given");
      // The first override of an unknown key fixes its kind, so later overrides of that key must
      // have the same type until defaults are loaded again.
      _remoteKinds[key] = value.is_boolean() ? RemoteKind::Bool : RemoteKind::Int;
    }
    _remote[key] = value;
  }
  return {};
}

std::string SimulatedNativeLibrary::SetRemoteValue(const std::string& key, const json& value) {
  // ApplyRemoteConfigOverrides would skip such a key without an error, and the caller would be
  // told that a value was set when none was.
  if (IsCommentKey(key)) return "remote key '" + key + "' starts with '_', which marks a comment";
  auto error = ApplyRemoteConfigOverrides(json::object({{key, value}}));
  if (error.empty()) Info("remote " + key + " = " + value.dump());
  return error;
}

// Null for an unknown key. The pointer refers into the table, so it must not be kept across a load
// of defaults, which replaces the table.
const json* SimulatedNativeLibrary::Lookup(const std::string& key) const {
  auto it = _remote.find(key);
  return it == _remote.end() ? nullptr : &it->second;
}

std::optional<json> SimulatedNativeLibrary::RemoteValue(const std::string& key) const {
  if (const json* value = Lookup(key)) return *value;
  return std::nullopt;
}

namespace {

// An unknown key reads as 0 and a boolean as 1 or 0. The narrowing to 32 bits loses nothing
// because both ways into the table check FitsInt32 first.
std::int32_t AsInt(const json* value) {
  if (value == nullptr) return 0;
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  return value->get<std::int32_t>();
}

// An unknown key reads as false; an integer is true unless it is 0, so -1 is true as well.
bool AsBool(const json* value) {
  if (value == nullptr) return false;
  if (value->is_boolean()) return value->get<bool>();
  return value->get<std::int64_t>() != 0;
}

}  // namespace

std::int32_t SimulatedNativeLibrary::GetRemoteConfigIntValue(const std::string& key) {
  std::int32_t result = AsInt(Lookup(key));
  RecordCall(BridgeMethod::GetRemoteConfigIntValue, {key}, result);
  return result;
}

bool SimulatedNativeLibrary::GetRemoteConfigBoolValue(const std::string& key) {
  bool result = AsBool(Lookup(key));
  RecordCall(BridgeMethod::GetRemoteConfigBoolValue, {key}, result);
  return result;
}

// --- Records and callbacks ------------------------------------------------------------------------------

SimulatedNativeLibrary::RecordSlot& SimulatedNativeLibrary::NextSlot() {
  // Every new record passes through here, so marking the list stale at this point is enough for
  // Records to know that it must rebuild.
  _recordsStale = true;
  if (_slots.size() < MAX_KEPT_RECORDS) {
    // Reserving the full size once means the slots are not moved to new storage while the ring
    // fills.
    if (_slots.capacity() == 0) _slots.reserve(MAX_KEPT_RECORDS);
    return _slots.emplace_back();
  }
  // The ring is full, so the oldest slot is reused. With a limit of 3, the fourth record takes
  // slot 0 and _nextSlot becomes 1. The slot comes back with its old contents, so the caller must
  // set each field that Build will read.
  RecordSlot& slot = _slots[_nextSlot];
  _nextSlot = (_nextSlot + 1) % MAX_KEPT_RECORDS;
  return slot;
}

SimulatedNativeRecord SimulatedNativeLibrary::Build(const RecordSlot& slot) {
  // A null plainName marks a full record, whose name and arguments are stored in the slot.
  // Otherwise the slot holds only table pointers and one integer, and the JSON is made here.
  if (slot.plainName == nullptr) return {slot.time, slot.kind, slot.name, slot.args};
  json args = json::object();
  if (slot.plainArgKey != nullptr) args[slot.plainArgKey] = slot.plainArgValue;
  return {slot.time, slot.kind, slot.plainName, std::move(args)};
}

void SimulatedNativeLibrary::Record(const char* kind, std::string name, json args) {
  RecordSlot& slot = NextSlot();
  slot.time = Now();
  slot.kind = kind;
  // The slot may have held a plain call before. Without this reset Build would take the old plain
  // name and ignore the new name and arguments.
  slot.plainName = nullptr;
  slot.plainArgKey = nullptr;
  slot.name = std::move(name);
  slot.args = std::move(args);
  if (_recorder) _recorder(Build(slot));
}

// The cheap path for calls with at most one integer argument: it stores pointers to the method
// table's constant strings and builds no JSON unless a recorder is set or Records is asked. Only
// the first argument is kept, so a method with more belongs in RecordCall.
void SimulatedNativeLibrary::RecordPlainCall(BridgeMethod method, std::int64_t argValue) {
  const BridgeMethodInfo& info = InfoOf(method);
  RecordSlot& slot = NextSlot();
  slot.time = Now();
  slot.kind = "call";
  slot.plainName = info.name;
  slot.plainArgKey = info.argumentCount > 0 ? info.argumentNames[0] : nullptr;
  slot.plainArgValue = argValue;
  slot.name.clear();  // keeps its capacity for a later full record
  slot.args = nullptr;
  if (_recorder) _recorder(Build(slot));
}

// Rebuilds the list only after something was recorded. The returned reference is to a shared
// cache, so its contents change at the first call after a new record; a caller that needs a
// lasting snapshot must copy it.
const std::deque<SimulatedNativeRecord>& SimulatedNativeLibrary::Records() const {
  if (_recordsStale) {
    // While the ring is filling, _nextSlot is 0 and the slots are already in order. With four full
    // slots and _nextSlot at 1, the order read is 1, 2, 3, 0.
    _records.clear();
    // Oldest first: once the ring is full, from the next slot to be overwritten round to the newest.
    for (std::size_t i = 0; i < _slots.size(); ++i) _records.push_back(Build(_slots[(_nextSlot + i) % _slots.size()]));
    _recordsStale = false;
  }
  return _records;
}

void SimulatedNativeLibrary::ClearRecords() {
  _slots.clear();
  // Must go back to 0 together with the emptied slots: the ring fills by appending again, and a
  // leftover offset would make Records start in the middle.
  _nextSlot = 0;
  _records.clear();
  _recordsStale = false;
}

// Pairs the arguments with the method table's names by position, so they must be given in the
// interface's order. ShowInterAds with 7 is recorded as requestCode: 7.
void SimulatedNativeLibrary::RecordCall(BridgeMethod method, std::initializer_list<json> arguments,
                                        std::optional<json> result) {
  const BridgeMethodInfo& info = InfoOf(method);
  json args = json::object();
  std::size_t index = 0;
  for (const json& argument : arguments) {
    // Surplus arguments are dropped, which keeps the index inside argumentNames.
    if (index < info.argumentCount) args[info.argumentNames[index]] = argument;
    ++index;
  }
  // The answer is stored among the arguments under "result"; a void method's record has no such
  // entry, which differs from one whose answer was 0 or false.
  if (result) args["result"] = std::move(*result);
  Record("call", info.name, std::move(args));
}

// The callback is only queued here; the receiver gets it when the engine delivers the queue. The
// record therefore shows when it was posted, not when it was handled.
void SimulatedNativeLibrary::Post(const std::string& methodName, const std::string& payload) {
  _engine.NativeCallbacks().Post({std::string(PelkoConstants::SDK_OBJECT_NAME), methodName, payload});
  Record("callback", methodName, {{"payload", payload}});
}

// Matches calls and callbacks alike, by the interface's name and not the Java one: ShowRECTAds
// finds the rectangle calls, ShowMRECT does not. The result is a copy and outlives ClearRecords.
std::vector<SimulatedNativeRecord> SimulatedNativeLibrary::RecordsNamed(const std::string& name) const {
  std::vector<SimulatedNativeRecord> found;
  const auto& records = Records();
  std::copy_if(records.begin(), records.end(), std::back_inserter(found),
               [&](const SimulatedNativeRecord& record) { return record.name == name; });
  return found;
}

// --- Time-based behaviour -------------------------------------------------------------------------------

void SimulatedNativeLibrary::Tick() {
  const double now = Now();
  if (_openAd == OpenAdState::Loading && now + TIME_EPSILON >= _openAdDueAt) {
    if (_options.openAdLoadFails) {
      // Back to None, so that LoadOpenAppAds can start another attempt; in any other state it
      // returns early.
      _openAd = OpenAdState::None;
      Info("app-open ad failed to load");
      Post("OnAOAFailedToLoad", "no fill");
    } else {
      _openAd = OpenAdState::Loaded;
      Info("app-open ad loaded");
    }
  }
  // Without autoCloseSeconds an ad stays until CloseAd is called. A native ad that follows an
  // interstitial gets its own full period, since ShowFullScreen restarts the clock: with 2
  // seconds, an interstitial shown at 10 closes at 12 and its follower at 14.
  if (_screen.fullScreen != SimulatedFullScreenAd::None && _options.autoCloseSeconds &&
      now + TIME_EPSILON >= _fullScreenShownAt + *_options.autoCloseSeconds) {
    CloseAd();
  }
}

// The two settings act at different moments. The duration is read when a load starts, so a running
// load keeps its due time; the failure flag is read when the load falls due, so it does affect a
// running one.
void SimulatedNativeLibrary::SetOpenAdLoad(double loadSeconds, bool fails) {
  _options.openAdLoadSeconds = loadSeconds;
  _options.openAdLoadFails = fails;
}

// --- Full-screen ads ------------------------------------------------------------------------------------

void SimulatedNativeLibrary::ShowFullScreen(SimulatedFullScreenAd ad) {
  _screen.fullScreen = ad;
  _fullScreenShownAt = Now();
}

// Returns whether an ad was closed. The screen is cleared before the callbacks are posted, so the
// state is already up to date when they are delivered.
bool SimulatedNativeLibrary::CloseAd() {
  switch (_screen.fullScreen) {
    case SimulatedFullScreenAd::None:
      Warning("close-ad: no full-screen ad is on screen");
      return false;
    case SimulatedFullScreenAd::Interstitial: {
      const std::int32_t code = _screen.interRequestCode;
      _screen.fullScreen = SimulatedFullScreenAd::None;
      Info("close-ad: interstitial " + std::to_string(code));
      Post("OnInterHidden", "interstitial");
      Post("OnShowInterAds", std::to_string(code));
      // Reads and clears the flag in one step, so one interstitial brings at most one follower.
      // The follower goes up after the interstitial's two callbacks are queued, which puts its
      // impression last.
      if (std::exchange(_fullScreenNativeFollows, false)) {
        ShowFullScreen(SimulatedFullScreenAd::FullScreenNative);
        Post("OnNativeAdImpression", "fullscreen");
      }
      return true;
    }
    case SimulatedFullScreenAd::FullScreenNative:
      _screen.fullScreen = SimulatedFullScreenAd::None;
      Info("close-ad: full-screen native ad");
      Post("OnNativeAdFullScreenClosed", "fullscreen");
      return true;
    case SimulatedFullScreenAd::AppOpen:
      _screen.fullScreen = SimulatedFullScreenAd::None;
      Info("close-ad: app-open ad");
      Post("OnHideOpenAds");
      Post("OnAOAClosed");
      return true;
  }
  return false;
}

// Looks only at the option and the enable switch, not at the screen: it can answer true while
// another full-screen ad is up, when ShowInterAds would still refuse.
bool SimulatedNativeLibrary::IsInterAdsAvailable() {
  bool result = _options.interAvailable && _interEnabled;
  RecordCall(BridgeMethod::IsInterAdsAvailable, {}, result);
  return result;
}

void SimulatedNativeLibrary::ShowInterAds(std::int32_t requestCode) {
  RecordCall(BridgeMethod::ShowInterAds, {requestCode});
  if constexpr (GameConstants::ADS_OFF) return;
  if (!_options.interAvailable || !_interEnabled || _screen.fullScreen != SimulatedFullScreenAd::None) {
    // The app holds its continuation until this callback comes, so even an interstitial that cannot be
    // shown is reported over.
    Warning("ShowInterAds " + std::to_string(requestCode) + ": no interstitial can be shown; reported over at once");
    Post("OnShowInterAds", std::to_string(requestCode));
    return;
  }
  // Kept for CloseAd, which reports the interstitial over with this same code.
  _screen.interRequestCode = requestCode;
  // Decided now, as the app decides whether to wait for it when it asks.
  _fullScreenNativeFollows =
      AsBool(Lookup(std::string(GameConstants::RK_SHOW_FULLSCREEN_NATIVE))) && NativeReady(FULL_SCREEN_NATIVE_TYPE);
  ShowFullScreen(SimulatedFullScreenAd::Interstitial);
  Info("interstitial " + std::to_string(requestCode) + " on screen" +
       (_fullScreenNativeFollows ? "; a full-screen native ad follows it" : ""));
  Post("OnInterDisplayed", "interstitial");
}

// Affects later requests only; an interstitial already on screen stays and closes as usual.
void SimulatedNativeLibrary::DisableAdsInter() {
  RecordCall(BridgeMethod::DisableAdsInter);
  _interEnabled = false;
}

void SimulatedNativeLibrary::EnableAdsInter() {
  RecordCall(BridgeMethod::EnableAdsInter);
  _interEnabled = true;
}

void SimulatedNativeLibrary::EnableResumeAds() {
  RecordCall(BridgeMethod::EnableResumeAds);
  _resumeAdsEnabled = true;
}

void SimulatedNativeLibrary::LoadOpenAppAds() {
  RecordCall(BridgeMethod::LoadOpenAppAds);
  if (_openAd != OpenAdState::None) return;  // one load at a time; a loaded ad stays until shown
  _openAd = OpenAdState::Loading;
  _openAdDueAt = Now() + _options.openAdLoadSeconds;
  Info("loading the app-open ad");
}

void SimulatedNativeLibrary::ShowOpenAppAds() {
  RecordCall(BridgeMethod::ShowOpenAppAds);
  if (_openAd != OpenAdState::Loaded || _screen.fullScreen != SimulatedFullScreenAd::None) {
    Warning("ShowOpenAppAds: no app-open ad is loaded or another full-screen ad is up; nothing shown");
    return;
  }
  // Showing uses up the loaded ad, so another LoadOpenAppAds is needed before the next one. A
  // refused call above leaves a loaded ad in place.
  _openAd = OpenAdState::None;
  ShowFullScreen(SimulatedFullScreenAd::AppOpen);
  Info("app-open ad on screen");
  Post("OnShowOpenAds");
}

bool SimulatedNativeLibrary::IsOpenAppAdsAvailable() {
  bool result = _openAd == OpenAdState::Loaded;
  RecordCall(BridgeMethod::IsOpenAppAdsAvailable, {}, result);
  return result;
}

bool SimulatedNativeLibrary::IsConsentFlowFinish() {
  // With a delay of 2 seconds and a library created at 5, the answer turns true at 7 and stays so.
  bool result = Now() - _createdAt + TIME_EPSILON >= _options.consentDelaySeconds;
  RecordCall(BridgeMethod::IsConsentFlowFinish, {}, result);
  return result;
}

bool SimulatedNativeLibrary::AdMobCanRequestAds() {
  RecordCall(BridgeMethod::AdMobCanRequestAds, {}, _options.canRequestAds);
  return _options.canRequestAds;
}

// A type without an entry counts as ready. Unlike IsNativeAdReady this leaves no record, so the
// library's own check in ShowInterAds does not look like a call from the app.
bool SimulatedNativeLibrary::NativeReady(std::int32_t adType) const {
  auto it = _nativeReady.find(adType);
  return it == _nativeReady.end() || it->second;
}

bool SimulatedNativeLibrary::IsNativeAdReady(std::int32_t adType) {
  bool result = NativeReady(adType);
  RecordCall(BridgeMethod::IsNativeAdReady, {adType}, result);
  return result;
}

// Only asks the app to show its last native ad; the screen model changes when the app answers with
// a show call.
void SimulatedNativeLibrary::RequestShowLastAd() { Post("ShowLastNativeAd", "0"); }

// --- Banner, rectangle and native ads -------------------------------------------------------------------

void SimulatedNativeLibrary::ShowBanner() {
  RecordCall(BridgeMethod::ShowBanner);
  if constexpr (GameConstants::ADS_OFF) return;
  // Banner and rectangle exclude each other. Going through the public method also records a
  // HideAllRectAds call right after the ShowBanner one, which anyone counting records must expect.
  HideAllRectAds();
  _screen.banner = true;
}

void SimulatedNativeLibrary::ShowRECTAds() {
  RecordCall(BridgeMethod::ShowRECTAds);
  if constexpr (GameConstants::ADS_OFF) return;
  // The mirror of ShowBanner: the banner goes first, with its own record.
  HideAllBannerAds();
  _screen.rect = true;
}

void SimulatedNativeLibrary::HideAllBannerAds() {
  RecordCall(BridgeMethod::HideAllBannerAds);
  _screen.banner = false;
}

void SimulatedNativeLibrary::HideAllRectAds() {
  RecordCall(BridgeMethod::HideAllRectAds);
  _screen.rect = false;
}

// The member pointer picks which flag of the screen model to raise, so the three native formats
// share one rule: an impression is posted only on the change from hidden to shown. Hiding an ad
// and showing it again counts as a new one.
void SimulatedNativeLibrary::ShowNative(bool SimulatedAdScreen::*slot, const std::string& impressionType) {
  if (_screen.*slot) return;  // already on screen: no new impression
  _screen.*slot = true;
  Post("OnNativeAdImpression", impressionType);
}

void SimulatedNativeLibrary::ShowNativeAdVerySmall(std::int32_t pos) {
  RecordCall(BridgeMethod::ShowNativeAdVerySmall, {pos});
  ShowNative(&SimulatedAdScreen::nativeVerySmall, "very_small");
}

void SimulatedNativeLibrary::HideNativeAdVerySmall() {
  RecordCall(BridgeMethod::HideNativeAdVerySmall);
  _screen.nativeVerySmall = false;
}

void SimulatedNativeLibrary::ShowNativeAdCollapsible(std::int32_t pos) {
  RecordCall(BridgeMethod::ShowNativeAdCollapsible, {pos});
  ShowNative(&SimulatedAdScreen::nativeCollapsible, "collapsible");
}

void SimulatedNativeLibrary::ShowNativeAdMedium(std::int32_t pos) {
  RecordCall(BridgeMethod::ShowNativeAdMedium, {pos});
  ShowNative(&SimulatedAdScreen::nativeMedium, "medium");
}

void SimulatedNativeLibrary::SetFreeMedium(bool isFree) {
  RecordCall(BridgeMethod::SetFreeMedium, {isFree});
  _screen.freeMedium = isFree;
}

void SimulatedNativeLibrary::HideAllNativeAds() {
  RecordCall(BridgeMethod::HideAllNativeAds);
  _screen.nativeVerySmall = false;
  _screen.nativeMedium = false;
  _screen.nativeCollapsible = false;
  // The free-medium flag goes down with the ads, so SetFreeMedium must be called again after this
  // if it is still wanted.
  _screen.freeMedium = false;
}

// Plays the collapse of the ad on the device. HideAllNativeAds lowers the same flag without a
// callback; only this path posts the closing to the app.
bool SimulatedNativeLibrary::CollapseNative() {
  if (!_screen.nativeCollapsible) {
    Warning("collapse: no collapsible native ad is on screen");
    return false;
  }
  _screen.nativeCollapsible = false;
  Info("collapsible native ad collapsed");
  Post("OnNativeAdCollapsibleClosed", "collapsible");
  return true;
}

// Turns a height in reference-layout pixels into screen pixels: at a scale of 0.5, 100 becomes 50.
float SimulatedNativeLibrary::ScaledHeightPx(float referencePx) {
  return referencePx * engine::UICanvas::ReferenceScale();
}

// Several types share a layout height; an unlisted type gives 0, so it takes no room.
float SimulatedNativeLibrary::LayoutHeightOnScreenPx(std::int32_t adType) {
  switch (adType) {
    case 0:
    case 1:
      return ScaledHeightPx(SMALL_LAYOUT_HEIGHT_PX);
    case 2:
    case 6:
      return ScaledHeightPx(MEDIUM_LAYOUT_HEIGHT_PX);
    case 3:
      return ScaledHeightPx(COLLAPSIBLE_LAYOUT_HEIGHT_PX);
    default:
      return 0.0f;
  }
}

// Adds up the unrounded heights of the bands that ForEachBottomAd visits, so the sum can differ
// slightly from adding the whole pixels of GetNativeAdLayoutHeightPx.
float SimulatedNativeLibrary::BottomAdsHeightPx() const {
  float height = 0.0f;
  ForEachBottomAd([&](float bandPx, const char*) { height += bandPx; });
  return height;
}

std::int32_t SimulatedNativeLibrary::GetNativeAdLayoutHeightPx(std::int32_t adType) {
  // Rounds to the nearest pixel, since a bare cast would cut 150.9 down to 150. The height depends
  // on the type alone, not on whether such an ad is on screen.
  const auto result = static_cast<std::int32_t>(std::lround(LayoutHeightOnScreenPx(adType)));
  RecordCall(BridgeMethod::GetNativeAdLayoutHeightPx, {adType}, result);
  return result;
}

// --- Device ---------------------------------------------------------------------------------------------

void SimulatedNativeLibrary::OpenInternetSetting() {
  RecordCall(BridgeMethod::OpenInternetSetting);
  Info("the network settings screen would open here");
}

void SimulatedNativeLibrary::ActiveFlashLight() {
  RecordPlainCall(BridgeMethod::ActiveFlashLight);
  _torchPulses.push_back(Now());
  // Only the latest pulses are kept, while the count below goes on growing, so the total must be
  // read from _torchPulseCount and not from the list's size.
  if (_torchPulses.size() > MAX_KEPT_PULSES) _torchPulses.pop_front();
  ++_torchPulseCount;
}

bool SimulatedNativeLibrary::IsTorchLit() const {
  // Only the newest pulse matters: each one restarts the lit period instead of adding to it.
  return !_torchPulses.empty() && Now() - _torchPulses.back() < TORCH_PULSE_SECONDS;
}

void SimulatedNativeLibrary::Vibrate(std::int64_t durationInMs) {
  RecordPlainCall(BridgeMethod::Vibrate, durationInMs);
  _vibrations.push_back({Now(), durationInMs});
  if (_vibrations.size() > MAX_KEPT_PULSES) _vibrations.pop_front();
}

bool SimulatedNativeLibrary::IsVibrating() const {
  if (_vibrations.empty()) return false;
  const auto& last = _vibrations.back();
  // The newest vibration replaces the one before: 1000 ms started at 10.0 and then 50 ms at 10.1
  // end at 10.15, not at 11.0. A negative duration is stored as given but counts as 0 here, so it
  // never vibrates.
  return Now() < last.time + static_cast<double>(std::max<std::int64_t>(last.durationMs, 0)) / 1000.0;
}

bool SimulatedNativeLibrary::IsOnline() {
  RecordCall(BridgeMethod::IsOnline, {}, _options.online);
  return _options.online;
}

void SimulatedNativeLibrary::SetOnline(bool online) {
  if (_options.online == online) return;  // the library reports changes only
  _options.online = online;
  Info(online ? "network available" : "network lost");
  Post(online ? "OnNetworkAvailable" : "OnNetworkLost");
}

void SimulatedNativeLibrary::Shake() {
  Info("device shaken");
  Post("OnDeviceShake");
}

// --- Analytics and ad reporting -------------------------------------------------------------------------

void SimulatedNativeLibrary::LogEvent(const std::optional<std::string>& eventName,
                                      const std::optional<EventData>& eventData) {
  // An absent map is recorded as an empty object and an absent name as an empty string, so the
  // record cannot tell them from values that were given empty.
  json data = json::object();
  if (eventData) {
    for (const auto& [key, value] : *eventData) data[key] = value;
  }
  const std::string name = eventName.value_or("");
  RecordCall(BridgeMethod::LogEvent, {name, data});
  // dump throws on text that is not valid UTF-8, so the event's keys and values must be.
  Info("log event " + name + " " + data.dump());
}

void SimulatedNativeLibrary::SyncAdDisplayPlacement(const std::optional<std::string>& placement) {
  RecordCall(BridgeMethod::SyncAdDisplayPlacement, {placement.value_or("")});
}

void SimulatedNativeLibrary::SyncInterDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd,
                                                   std::int32_t adInter) {
  // The counts are recorded and nothing else: no later answer of the library depends on them.
  RecordCall(BridgeMethod::SyncInterDisplayCount, {count, session, rd, adInter});
}

void SimulatedNativeLibrary::SyncNativeDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd,
                                                    std::int32_t adInter) {
  RecordCall(BridgeMethod::SyncNativeDisplayCount, {count, session, rd, adInter});
}

}  // namespace quelmar

/*
 * Builds analytics events and sends them over the native bridge, and keeps the bridge informed of
 * the ad placement and display counts. Events leave through LogGameEvent, which lays their own
 * parameters over the common ones and drops the event when there is no bridge. Lifetime counters
 * are read from AnalyticDataController at each use, while the current session's contents, plays
 * and start time are held here. Those session values are written to preferences as a snapshot,
 * which a later flush turns into an end-of-session event. StartAnalyticsSession sets the mark that
 * elapsed time is measured from, so it belongs before the first snapshot.
 */
#include "app/services/analytics/AnalyticHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {
namespace {

std::string Key(std::string_view constant) { return std::string(constant); }

// Limits the value before narrowing, so a number too large for 32 bits becomes 2147483647 instead
// of wrapping.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Without a running engine the time is 0, so an elapsed time worked out from it is zero or
// negative, and RoundTotalSessionSeconds makes that 0.
double RealtimeNow() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  return engine != nullptr ? engine->GetTime().RealtimeSinceStartup() : 0.0;
}

// What the syncs and the common parameters read from the analytics record.
struct RecordCounters {
  bool loaded = false;
  std::int32_t sessionCount = 0;
  std::int32_t retentionDay = 0;
  std::int32_t totalInter = 0;
  std::int32_t totalNative = 0;
};

// A missing controller gives zeros, and so does one that has not loaded yet, through its own
// getters. The loaded flag is what tells a real zero from an absent record.
RecordCounters ReadCounters(const AnalyticDataController* data) {
  RecordCounters counters;
  if (data == nullptr) return counters;
  counters.loaded = data->IsLoaded();
  counters.sessionCount = data->AnalyticsSessionCount();
  counters.retentionDay = data->RetentionDay();
  counters.totalInter = data->TotalInterAdsShown();
  counters.totalNative = data->TotalNativeAdsShown();
  return counters;
}

}  // namespace

AnalyticHelper::AnalyticHelper(std::shared_ptr<IPelkoBridge> bridge) : _bridge(std::move(bridge)) {}

// A bridge given to the constructor wins; otherwise the root's is looked up on each call, so one
// that appears later is picked up. The pointer is borrowed and may be null, so callers test it and
// use it at once without keeping it.
IPelkoBridge* AnalyticHelper::Bridge() const {
  if (_bridge) return _bridge.get();
  if (GameSingleton* root = GameSingleton::TryInstance(); root != nullptr && root->HasNativeBridge()) {
    return &root->NativeBridge();
  }
  engine::Log::Warning("AnalyticHelper: no native bridge; the analytics call is dropped.");
  return nullptr;
}

AnalyticDataController* AnalyticHelper::DataController() {
  auto& services = ServiceLocator::Instance();
  // Asked first so that an unregistered controller yields null and never reaches Resolve. The
  // pointer is not cached, because the registry may replace the controller.
  if (!services.IsRegistered<AnalyticDataController>()) return nullptr;
  return &services.Resolve<AnalyticDataController>();
}

// ---- Session of this run ----

void AnalyticHelper::StartAnalyticsSession() {
  // Resets only the values in memory; a snapshot stored by the previous run stays until it is
  // flushed or overwritten.
  _sessionStartRealtime = RealtimeNow();
  _sessionUniqueContent.clear();
  _sessionTotalPlay = 0;
}

void AnalyticHelper::RegisterSessionPlayContent(std::string_view contentName) {
  // An empty name adds no content but still counts as a play. Playing "Gun_1", "Gun_1" and
  // "Bomb_2" gives 2 contents and 3 plays.
  if (!contentName.empty()) _sessionUniqueContent.emplace(contentName);
  if (_sessionTotalPlay < std::numeric_limits<std::int32_t>::max()) ++_sessionTotalPlay;
  // Written at every play, so a killed process loses no registered play. The stored time is the
  // elapsed time at the latest write.
  PersistEndSessionSnapshotToDisk();
}

void AnalyticHelper::PersistEndSessionSnapshotToDisk() {
  std::int32_t seconds = RoundTotalSessionSeconds(RealtimeNow() - _sessionStartRealtime);
  auto& preferences = engine::AppStorage::Preferences();
  preferences.SetInt(PENDING_END_CONTENT_KEY, ClampToInt32(static_cast<std::int64_t>(_sessionUniqueContent.size())));
  preferences.SetInt(PENDING_END_PLAY_KEY, _sessionTotalPlay);
  preferences.SetInt(PENDING_END_TIME_KEY, seconds);
  // Marks the snapshot as pending; FlushPendingEndSessionFromDisk ignores the other values unless
  // a marker is set.
  preferences.SetInt(PENDING_END_V1_KEY, 1);
  preferences.Save();
}

void AnalyticHelper::FlushPendingEndSessionFromDisk() {
  auto& preferences = engine::AppStorage::Preferences();
  // Either marker makes a snapshot pending, though PersistEndSessionSnapshotToDisk sets only the
  // first.
  bool pending = preferences.GetInt(PENDING_END_V1_KEY, 0) == 1 || preferences.GetInt(PENDING_END_FLAG_KEY, 0) == 1;
  if (!pending) return;
  std::int32_t content = preferences.GetInt(PENDING_END_CONTENT_KEY, 0);
  std::int32_t play = preferences.GetInt(PENDING_END_PLAY_KEY, 0);
  std::int32_t time = preferences.GetInt(PENDING_END_TIME_KEY, 0);
  // The values are already copied, and the keys are removed and saved before the event is sent. If
  // sending fails, the event is lost but the next launch does not send it a second time.
  for (std::string_view key : {PENDING_END_V1_KEY, PENDING_END_FLAG_KEY, PENDING_END_CONTENT_KEY, PENDING_END_PLAY_KEY,
                               PENDING_END_TIME_KEY}) {
    preferences.DeleteKey(key);
  }
  preferences.Save();
  EndSessionEvent(content, play, time);
}

std::int32_t AnalyticHelper::RoundTotalSessionSeconds(double elapsedUnscaledSeconds) {
  // NaN compares false, so it lands here too.
  if (!(elapsedUnscaledSeconds > 0.0)) return 0;
  // Halves round up: 2.4 gives 2 and 2.5 gives 3.
  double rounded = std::floor(elapsedUnscaledSeconds + 0.5);
  // Compared while still a double, because converting an out-of-range double to an integer is
  // undefined. Infinity ends up here as well.
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rounded);
}

// ---- Parameter maps and sending ----

EventData AnalyticHelper::GetCommonParams() const {
  const auto zeros = [] {
    return EventData{{Key(GameConstants::PARAM_SESSION), "0"},
                     {Key(GameConstants::PARAM_RD), "0"},
                     {Key(GameConstants::PARAM_AD_INTER), "0"}};
  };
  try {
    RecordCounters counters = ReadCounters(DataController());
    // An unreachable or unloaded record reports session "0", which sets it apart from a loaded
    // one, whose session is at least "1".
    if (!counters.loaded) return zeros();
    // The floor of 1 matters on a first launch: the first-open event goes out before
    // ProcessAfterLoadData has raised the session count from 0.
    return EventData{{Key(GameConstants::PARAM_SESSION), std::to_string(std::max(1, counters.sessionCount))},
                     {Key(GameConstants::PARAM_RD), std::to_string(counters.retentionDay)},
                     {Key(GameConstants::PARAM_AD_INTER), std::to_string(counters.totalInter)}};
  } catch (const engine::ArgumentError&) {
    // Only this error type falls back to zeros; other exceptions pass on to the caller.
    return zeros();
  }
}

EventData AnalyticHelper::MergeWithCommonParams(const std::optional<EventData>& specificParameters) const {
  EventData merged = GetCommonParams();
  if (specificParameters) {
    // Assignment through operator[] lets an event's own value replace a common one with the same
    // key; EndSessionEvent relies on this for its session number.
    for (const auto& [key, value] : *specificParameters) merged[key] = value;
  }
  return merged;
}

void AnalyticHelper::LogGameEvent(std::string_view eventName, const std::optional<EventData>& parameters) {
  EventData merged = MergeWithCommonParams(parameters);
  if (IPelkoBridge* bridge = Bridge()) bridge->LogEvent(std::string(eventName), merged);
}

// ---- Names ----

std::string AnalyticHelper::ModeTypeToOpenCategoryName(ModeType modeType) {
  switch (modeType) {
    case ModeType::StunGun:
      return "Taser";
    case ModeType::Gun:
      return "Gun";
    case ModeType::Bomb:
      return "Bomb";
    case ModeType::HairClipper:
      return "Clipper";
  }
  // A mode type without a case is named by its number, so the name is never empty.
  return std::to_string(static_cast<std::int32_t>(modeType));
}

std::string AnalyticHelper::BuildPlayContentNameFromModeDisplay(ModeType modeType, int displayIndexZeroBased) {
  // Turns a zero-based index into a one-based name: Gun with index 0 gives "Gun_1". Widening to 64
  // bits first keeps the largest int from overflowing when 1 is added.
  return ModeTypeToOpenCategoryName(modeType) + "_" +
         std::to_string(static_cast<std::int64_t>(displayIndexZeroBased) + 1);
}

// ---- Events ----

void AnalyticHelper::OpenViewEvent(std::string_view sceneName) {
  LogGameEvent(GameConstants::EVENT_OPEN_SCENE, EventData{{Key(GameConstants::PARAM_NAME), std::string(sceneName)}});
}

void AnalyticHelper::FirstOpenEvent() {
  engine::Log::Info("FirstOpenEvent ===========>>>>>>>>>>>>>>");
  LogGameEvent(GameConstants::EVENT_FIRST_OPEN_GAME);
}

void AnalyticHelper::LoadingEvent(double loadingSeconds) {
  // Uses the session rounding, so a negative or NaN duration is sent as "0".
  LogGameEvent(GameConstants::EVENT_LOADING,
               EventData{{Key(GameConstants::PARAM_TIME), std::to_string(RoundTotalSessionSeconds(loadingSeconds))}});
}

void AnalyticHelper::OpenCategoryEvent(std::string_view categoryName) {
  LogGameEvent(GameConstants::EVENT_OPEN_CATEGORY,
               EventData{{Key(GameConstants::PARAM_CATEGORY_NAME), std::string(categoryName)}});
}

void AnalyticHelper::SwitchFrameEvent(const std::optional<std::string>& frameName) {
  // Kept because the later ad syncs send the placement again. A missing frame name becomes an
  // empty string, which also clears the previous frame.
  _currentAnalyticsFrame = frameName.value_or("");
  if (IPelkoBridge* bridge = Bridge()) bridge->SyncAdDisplayPlacement(_currentAnalyticsFrame);
  LogGameEvent(GameConstants::EVENT_SWITCH_FRAME,
               EventData{{Key(GameConstants::PARAM_FRAME_NAME), _currentAnalyticsFrame}});
}

void AnalyticHelper::PlayContentEvent(std::string_view contentName) {
  // Counted and stored before sending, so a play whose event is dropped for lack of a bridge still
  // appears in the session totals.
  RegisterSessionPlayContent(contentName);
  LogGameEvent(GameConstants::EVENT_PLAY_CONTENT,
               EventData{{Key(GameConstants::PARAM_CONTENT_NAME), std::string(contentName)}});
}

void AnalyticHelper::SettingsChangeEvent(const std::optional<std::string>& languageCodeOrName) {
  LogGameEvent(GameConstants::EVENT_SETTINGS_CHANGE,
               EventData{{Key(GameConstants::PARAM_LANGUAGE), languageCodeOrName.value_or("")}});
}

void AnalyticHelper::EndSessionEvent(std::int32_t totalContent, std::int32_t totalPlay,
                                     std::int32_t timeSecondsRounded) {
  std::int64_t session = 1;
  try {
    RecordCounters counters = ReadCounters(DataController());
    if (counters.loaded) session = std::max<std::int64_t>(1, static_cast<std::int64_t>(counters.sessionCount) + 1);
  } catch (const engine::ArgumentError&) {
    session = 1;
  }
  // The session given here replaces the common one in the merge. The other common parameters are
  // read at sending time, so for a flushed snapshot they describe the new launch.
  LogGameEvent(GameConstants::EVENT_END_SESSION,
               EventData{{Key(GameConstants::PARAM_SESSION), std::to_string(ClampToInt32(session))},
                         {Key(GameConstants::PARAM_TOTAL_CONTENT), std::to_string(totalContent)},
                         {Key(GameConstants::PARAM_TOTAL_PLAY), std::to_string(totalPlay)},
                         {Key(GameConstants::PARAM_TIME), std::to_string(std::max(0, timeSecondsRounded))}});
}

// ---- Ad display data ----

void AnalyticHelper::SyncAdDisplayPlacementToNative() {
  if (IPelkoBridge* bridge = Bridge()) bridge->SyncAdDisplayPlacement(_currentAnalyticsFrame);
}

void AnalyticHelper::SyncInterDisplayParamsToNative() {
  IPelkoBridge* bridge = Bridge();
  if (bridge == nullptr) return;
  bridge->SyncAdDisplayPlacement(_currentAnalyticsFrame);
  RecordCounters counters = ReadCounters(DataController());
  // The interstitial total goes in twice: first as the count being synced, then as the trailing
  // total that the native sync passes too. Without a record zeros are sent, and the session is not
  // raised to 1 as it is in GetCommonParams.
  bridge->SyncInterDisplayCount(counters.totalInter, counters.sessionCount, counters.retentionDay, counters.totalInter);
}

void AnalyticHelper::SyncNativeDisplayParamsToNative() {
  IPelkoBridge* bridge = Bridge();
  if (bridge == nullptr) return;
  bridge->SyncAdDisplayPlacement(_currentAnalyticsFrame);
  RecordCounters counters = ReadCounters(DataController());
  bridge->SyncNativeDisplayCount(counters.totalNative, counters.sessionCount, counters.retentionDay,
                                 counters.totalInter);
}

void AnalyticHelper::SyncAllAdDisplayParamsToNative() {
  SyncAdDisplayPlacementToNative();
  SyncInterDisplayParamsToNative();
  SyncNativeDisplayParamsToNative();
}

void AnalyticHelper::PrepareInterDisplayedForAndroid() {
  // Registered before the sync so that the count sent includes this impression: a total of 4
  // becomes 5, and 5 is sent. While the record is not loaded nothing is added and the sync sends
  // zeros.
  if (AnalyticDataController* data = DataController()) data->RegisterInterstitialImpression();
  SyncInterDisplayParamsToNative();
}

void AnalyticHelper::SyncNativeDisplayCountAfterImpression() {
  // Same order as for interstitials, but only the native total grows; the interstitial total is
  // sent along unchanged.
  if (AnalyticDataController* data = DataController()) data->RegisterNativeAdImpression();
  SyncNativeDisplayParamsToNative();
}

}  // namespace quelmar

#pragma once
// The one place where analytics events are built and sent to the native library, with the three common
// parameters on every event. Also measures this run as an analytics session, keeps a snapshot of it in
// the preferences store and sends the previous run's snapshot as "end_session" at launch, and hands the
// native library the current screen name and the ad display counters for its own ad reporting.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/core/ModeType.h"
#include "app/sdk/IPelkoBridge.h"

namespace quelmar {

class AnalyticDataController;

class AnalyticHelper {
 public:
  // Preferences keys of the pending end-of-session snapshot (integers).
  static constexpr std::string_view PENDING_END_V1_KEY = "analytics_pending_end_v1";
  // An older marker: read and deleted, never written.
  static constexpr std::string_view PENDING_END_FLAG_KEY = "analytics_pending_end_flag";
  static constexpr std::string_view PENDING_END_CONTENT_KEY = "analytics_pending_end_content";
  static constexpr std::string_view PENDING_END_PLAY_KEY = "analytics_pending_end_play";
  static constexpr std::string_view PENDING_END_TIME_KEY = "analytics_pending_end_time";

  // Events go through `bridge`; without one, through the root object's bridge at the moment of sending.
  explicit AnalyticHelper(std::shared_ptr<IPelkoBridge> bridge = nullptr);

  // Session of this run.
  void StartAnalyticsSession();
  void RegisterSessionPlayContent(std::string_view contentName);
  void PersistEndSessionSnapshotToDisk();
  void FlushPendingEndSessionFromDisk();
  // Whole seconds, half up; 0 for anything not above 0.
  static std::int32_t RoundTotalSessionSeconds(double elapsedUnscaledSeconds);

  // Parameter maps and sending.
  EventData GetCommonParams() const;
  EventData MergeWithCommonParams(const std::optional<EventData>& specificParameters) const;
  void LogGameEvent(std::string_view eventName, const std::optional<EventData>& parameters = std::nullopt);

  // Names of categories and contents.
  static std::string ModeTypeToOpenCategoryName(ModeType modeType);
  // "{category}_{displayIndexZeroBased + 1}", e.g. Gun_3 for the third gun of the list.
  static std::string BuildPlayContentNameFromModeDisplay(ModeType modeType, int displayIndexZeroBased);

  // One event each.
  void OpenViewEvent(std::string_view sceneName);
  void FirstOpenEvent();
  void LoadingEvent(double loadingSeconds);
  void OpenCategoryEvent(std::string_view categoryName);
  void SwitchFrameEvent(const std::optional<std::string>& frameName);
  void PlayContentEvent(std::string_view contentName);
  void SettingsChangeEvent(const std::optional<std::string>& languageCodeOrName);
  void EndSessionEvent(std::int32_t totalContent, std::int32_t totalPlay, std::int32_t timeSecondsRounded);

  // Ad display data for the native library.
  void SyncAdDisplayPlacementToNative();
  void SyncInterDisplayParamsToNative();
  void SyncNativeDisplayParamsToNative();
  void SyncAllAdDisplayParamsToNative();
  // Counts one interstitial in the analytics record, then syncs; right before each interstitial request.
  void PrepareInterDisplayedForAndroid();
  // Counts one native impression in the analytics record, then syncs; on each native impression.
  void SyncNativeDisplayCountAfterImpression();

  // The screen the user is on, as last given to SwitchFrameEvent.
  const std::string& CurrentAnalyticsFrame() const { return _currentAnalyticsFrame; }
  std::size_t SessionUniqueContentCount() const { return _sessionUniqueContent.size(); }
  std::int32_t SessionTotalPlay() const { return _sessionTotalPlay; }

 private:
  // Null, after a warning, when there is no bridge to send through.
  IPelkoBridge* Bridge() const;
  // The analytics record's controller when it is registered, else null.
  static AnalyticDataController* DataController();

  std::shared_ptr<IPelkoBridge> _bridge;
  double _sessionStartRealtime = 0.0;
  std::set<std::string, std::less<>> _sessionUniqueContent;
  std::int32_t _sessionTotalPlay = 0;
  std::string _currentAnalyticsFrame;
};

}  // namespace quelmar

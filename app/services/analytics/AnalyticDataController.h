#pragma once
// Keeps the app's lifetime analytics counters in one record stored as "analytic.data". At launch Start
// loads the record and counts the new run (open count, session number, install time), sends the previous
// run's end-of-session snapshot and the first-open event; during the run it answers the counters that
// analytics and the ad layer need and saves the record whole after every change.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/services/analytics/AnalyticClock.h"
#include "app/services/analytics/AnalyticData.h"
#include "engine/tasks/Task.h"

namespace quelmar {

class AnalyticDataController : public std::enable_shared_from_this<AnalyticDataController> {
 public:
  explicit AnalyticDataController(AnalyticClock clock = AnalyticClock::System());

  // Loads and processes the record on the first call; later calls finish at once.
  engine::Task<void> Start();

  bool IsLoaded() const { return _analyticData.has_value(); }
  // The getters below answer a fresh record's values until the record is loaded.
  std::int32_t OpenCount() const;
  std::int32_t AnalyticsSessionCount() const;
  // Day of the app's life the user is on: the day of installation is day 1, the next calendar day 2.
  std::int32_t RetentionDay() const;
  std::int32_t TotalInterAdsShown() const;
  std::int32_t TotalNativeAdsShown() const;

  // Each adds one and saves; nothing happens before the record is loaded.
  void RegisterInterstitialImpression();
  void RegisterNativeAdImpression();

  // The setters save. Before the record is loaded they change nothing; the first two also log a warning.
  std::int32_t CountPlayGame() const;
  void SetCountPlayGame(std::int32_t value);
  // One more game view shown; the count stops at its limit.
  void CountPlayedGame();
  bool IsPassFirstGameplay() const;
  void SetIsPassFirstGameplay(bool value);
  bool FirstLanguageSetupCompleted() const;
  void SetFirstLanguageSetupCompleted(bool value);

  // Starts writing the whole record to "analytic.data" without waiting for it.
  void SaveData();

  const std::optional<AnalyticData>& Data() const { return _analyticData; }

 private:
  engine::Task<void> LoadLocalData();
  void ProcessAfterLoadData();
  bool RequireLoaded(const char* operation) const;

  std::optional<AnalyticData> _analyticData;
  bool _started = false;
  AnalyticClock _clock;
};

}  // namespace quelmar

/*
 * Keeps the app's lifetime analytics counters in memory, brings them up to date once per launch
 * and hands the record to storage after a change. Start loads the stored record or falls back to a
 * fresh one, then ProcessAfterLoadData counts this launch and calls the analytics helper in a
 * fixed order around that. The methods share one optional record: until it is filled, getters
 * answer 0 or false, and changes are dropped rather than queued.
 */
#include "app/services/analytics/AnalyticDataController.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "app/core/GameConstants.h"
#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {
namespace {

const std::string FILE_NAME(GameConstants::ANALYTIC_DATA_FILE_PATH);

// A counter read from a damaged or very old file may already stand at the limit.
void Increment(std::int32_t& counter) {
  // At 2147483647 the counter stays put, since overflowing a signed integer is undefined
  // behaviour.
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

// Runs one analytics step of the launch; a failing one is logged so that the record is still counted and
// saved.
template <typename Step>
void Guarded(const char* what, Step&& step) {
  engine::GuardedCall([what] { return std::string("AnalyticDataController: ") + what; }, std::forward<Step>(step),
                      engine::FailureLog::App);
}

// Resolved at each use, inside the guarded steps, so an exception from the lookup is handled like
// one from the step itself.
AnalyticHelper& Analytics() { return ServiceLocator::Instance().Resolve<AnalyticHelper>(); }

}  // namespace

AnalyticDataController::AnalyticDataController(AnalyticClock clock) : _clock(std::move(clock)) {}

engine::Task<void> AnalyticDataController::Start() {
  // The flag is set before the first suspension, so a second call returns at once, without waiting
  // for a load still in flight.
  if (_started) co_return;
  _started = true;
  // The registry may replace this controller (the launch scene reloaded) while the load is in flight.
  auto keepAlive = shared_from_this();
  co_await LoadLocalData();
}

engine::Task<void> AnalyticDataController::LoadLocalData() {
  auto& saveFiles = engine::AppStorage::SaveFiles();
  // No stored file means a fresh install: this path finishes without suspending.
  if (!saveFiles.Exists(FILE_NAME)) {
    engine::Log::Info("LoadLocalData");
    _analyticData = AnalyticData{};
    ProcessAfterLoadData();
    SaveData();
    co_return;
  }

  std::optional<AnalyticData> loaded;
  bool failed = false;
  try {
    loaded = co_await engine::AppStorage::LoadAsync<AnalyticData>(FILE_NAME);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("AnalyticDataController: loading ") + FILE_NAME + " failed: " + error.what());
    failed = true;
  }

  // An unreadable record is replaced by a fresh one on disk as well. Its openCount is 0, so this
  // launch then counts as a first open.
  if (failed || !loaded) {
    _analyticData = AnalyticData{};
    SaveData();
  } else {
    _analyticData = std::move(*loaded);
  }
  ProcessAfterLoadData();
}

// Needs _analyticData to be set, and must run once per launch because it advances the counters.
void AnalyticDataController::ProcessAfterLoadData() {
  AnalyticData& data = *_analyticData;

  // Records without a session number inherit the open count: openCount 7 and session 0 give 7,
  // which the steps below may raise to 8.
  if (data.analyticsSessionCount <= 0 && data.openCount > 0) data.analyticsSessionCount = data.openCount;
  if (data.firstInstallUtcTicks == 0) data.firstInstallUtcTicks = _clock.utcNowTicks();

  // Before the session number moves: the previous run's "end_session" carries it.
  Guarded("sending the previous end of session", [] { Analytics().FlushPendingEndSessionFromDisk(); });

  // Must be read before the increment, which makes openCount at least 1.
  bool firstOpen = data.openCount == 0;
  Increment(data.openCount);
  if (firstOpen) Guarded("sending the first-open event", [] { Analytics().FirstOpenEvent(); });

  // The session number stands at 1 until language setup is done, however often the app is opened.
  // Earlier play counts as setup done, so such a record gets its flag here and advances at once.
  if (data.firstLanguageSetupCompleted) {
    Increment(data.analyticsSessionCount);
  } else if (data.countPlayGame > 0 || data.isPassFirstGameplay) {
    data.firstLanguageSetupCompleted = true;
    Increment(data.analyticsSessionCount);
  } else if (data.analyticsSessionCount <= 0) {
    data.analyticsSessionCount = 1;
  }

  SaveData();

  // Runs after the counters have moved, so values the helper reads back through this controller
  // belong to the current run.
  Guarded("storing the end-of-session snapshot", [] {
    AnalyticHelper& analytics = Analytics();
    analytics.PersistEndSessionSnapshotToDisk();
    analytics.SyncAllAdDisplayParamsToNative();
  });
}

bool AnalyticDataController::RequireLoaded(const char* operation) const {
  if (_analyticData) return true;
  engine::Log::Warning(std::string("AnalyticDataController: ") + operation +
                       " before the analytics record is loaded; nothing is changed.");
  return false;
}

std::int32_t AnalyticDataController::OpenCount() const { return _analyticData ? _analyticData->openCount : 0; }

std::int32_t AnalyticDataController::AnalyticsSessionCount() const {
  return _analyticData ? _analyticData->analyticsSessionCount : 0;
}

// Counts local calendar dates, not 24-hour spans: installed at 23:50 and opened at 00:10 gives day
// 2. The answer is 0 only while there is no install time.
std::int32_t AnalyticDataController::RetentionDay() const {
  if (!_analyticData || _analyticData->firstInstallUtcTicks == 0) return 0;
  std::int64_t installDay = _clock.LocalDayNumber(_analyticData->firstInstallUtcTicks);
  std::int64_t today = _clock.LocalDayNumber(_clock.utcNowTicks());
  // An install time in the future (the device clock was set back) still means the first day.
  std::int64_t day = std::max<std::int64_t>(1, today - installDay + 1);
  return static_cast<std::int32_t>(std::min<std::int64_t>(day, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t AnalyticDataController::TotalInterAdsShown() const {
  return _analyticData ? _analyticData->totalInterAdsShown : 0;
}

std::int32_t AnalyticDataController::TotalNativeAdsShown() const {
  return _analyticData ? _analyticData->totalNativeAdsShown : 0;
}

void AnalyticDataController::RegisterInterstitialImpression() {
  if (!_analyticData) return;
  Increment(_analyticData->totalInterAdsShown);
  SaveData();
}

void AnalyticDataController::RegisterNativeAdImpression() {
  if (!_analyticData) return;
  Increment(_analyticData->totalNativeAdsShown);
  SaveData();
}

std::int32_t AnalyticDataController::CountPlayGame() const { return _analyticData ? _analyticData->countPlayGame : 0; }

void AnalyticDataController::SetCountPlayGame(std::int32_t value) {
  if (!RequireLoaded("SetCountPlayGame")) return;
  _analyticData->countPlayGame = value;
  SaveData();
}

void AnalyticDataController::CountPlayedGame() {
  if (!RequireLoaded("CountPlayedGame")) return;
  Increment(_analyticData->countPlayGame);
  SaveData();
}

bool AnalyticDataController::IsPassFirstGameplay() const {
  return _analyticData ? _analyticData->isPassFirstGameplay : false;
}

void AnalyticDataController::SetIsPassFirstGameplay(bool value) {
  if (!RequireLoaded("SetIsPassFirstGameplay")) return;
  _analyticData->isPassFirstGameplay = value;
  SaveData();
}

bool AnalyticDataController::FirstLanguageSetupCompleted() const {
  return _analyticData ? _analyticData->firstLanguageSetupCompleted : false;
}

// Setting this during a run leaves the current session number alone; the next launch is the first
// to advance because of it.
void AnalyticDataController::SetFirstLanguageSetupCompleted(bool value) {
  if (!_analyticData) return;
  _analyticData->firstLanguageSetupCompleted = value;
  SaveData();
}

// Stores the whole record and does not wait for the write, so callers never learn its outcome.
void AnalyticDataController::SaveData() {
  if (!_analyticData) return;
  engine::AppStorage::SaveAsync(FILE_NAME, *_analyticData);
}

}  // namespace quelmar

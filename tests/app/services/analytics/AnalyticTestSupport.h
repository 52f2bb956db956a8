#pragma once
// Shared set-up of the analytics tests: a fresh data directory, the helper and the record controller
// registered as the root composes them, a recording bridge and a calendar the test moves by hand.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticClock.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/storage/AppStorage.h"
#include "support/EngineFixture.h"
#include "support/RecordingBridge.h"
#include "tests/engine/storage/TempDirectory.h"

namespace analyticstest {

// A UTC instant in ticks (100 ns since 0001-01-01).
inline std::int64_t UtcTicks(int year, unsigned month, unsigned day, int hour = 0, int minute = 0) {
  using namespace std::chrono;
  sys_seconds instant = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
                        hours{hour} + minutes{minute};
  return quelmar::AnalyticClock::UNIX_EPOCH_TICKS +
         instant.time_since_epoch().count() * quelmar::AnalyticClock::TICKS_PER_SECOND;
}

// A calendar whose instant and zone the test sets.
struct ManualCalendar {
  std::shared_ptr<std::int64_t> utcNow = std::make_shared<std::int64_t>(UtcTicks(2024, 3, 10, 9));
  std::shared_ptr<std::int64_t> offsetSeconds = std::make_shared<std::int64_t>(0);

  quelmar::AnalyticClock Clock() const {
    quelmar::AnalyticClock clock;
    clock.utcNowTicks = [now = utcNow] { return *now; };
    clock.localOffsetSeconds = [offset = offsetSeconds](std::int64_t) { return *offset; };
    return clock;
  }
};

class AnalyticsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
    Compose();
  }

  // A new helper and controller over the same data directory, as the next launch would have them.
  void Compose() {
    auto& services = quelmar::ServiceLocator::Instance();
    helper = std::make_shared<quelmar::AnalyticHelper>(bridge);
    controller = std::make_shared<quelmar::AnalyticDataController>(calendar.Clock());
    if (withAnalyticHelper) services.Register<quelmar::AnalyticHelper>(helper);
    services.Register<quelmar::AnalyticDataController>(controller);
  }

  // What the loading sequence does: starts the record and waits for it.
  void LoadRecord() {
    auto task = controller->Start();
    RunFrames(2);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_FALSE(task.IsFaulted());
  }

  std::filesystem::path RecordPath() const { return dataDir.Path() / "analytic.data"; }
  void WriteRecord(const std::string& bytes) const { engine::TempDirectory::WriteFile(RecordPath(), bytes); }

  engine::TempDirectory dataDir;
  ManualCalendar calendar;
  std::shared_ptr<testsupport::RecordingBridge> bridge = std::make_shared<testsupport::RecordingBridge>();
  std::shared_ptr<quelmar::AnalyticHelper> helper;
  std::shared_ptr<quelmar::AnalyticDataController> controller;
  // Cleared by a fixture whose world has no analytics helper.
  bool withAnalyticHelper = true;
};

}  // namespace analyticstest

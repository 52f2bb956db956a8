// Fuzzes "analytic.data". Every input is read in memory as the save-file library reads it: refused with a
// reason, or a record that is written and read back the same and whose install time falls on a day. One
// input in LAUNCH_EVERY (by its length) also plays the whole launch-time load through the real files:
// whatever the file holds, the record ends up loaded, counted for this launch and saved back in a form that
// reads again as the same record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticClock.h"
#include "app/services/analytics/AnalyticData.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/storage/AppStorage.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/RecordingBridge.h"

namespace {

constexpr const char* TARGET = "fuzz_analytic_data";
constexpr std::size_t LAUNCH_EVERY = 32;
const quelmar::AnalyticClock CLOCK = quelmar::AnalyticClock::Fixed(638'500'000'000'000'000, 7 * 3600);

void PlayLaunch(std::string_view bytes) {
  using fuzzsupport::Check;
  const auto directory = fuzzsupport::ScratchDirectory(TARGET);
  fuzzsupport::Empty(directory);
  fuzzsupport::WriteBytes(directory / "analytic.data", bytes);

  engine::EngineOptions options;
  options.dataDirectory = directory;
  engine::Engine engine(std::move(options));
  auto& services = quelmar::ServiceLocator::Instance();
  auto bridge = std::make_shared<testsupport::RecordingBridge>();
  services.Register<quelmar::AnalyticHelper>(std::make_shared<quelmar::AnalyticHelper>(bridge));
  auto controller = std::make_shared<quelmar::AnalyticDataController>(CLOCK);
  services.Register<quelmar::AnalyticDataController>(controller);

  auto start = controller->Start();
  engine.RunFrames(2);
  Check(start.IsCompleted() && !start.IsFaulted(), TARGET, "the load did not finish cleanly");
  Check(controller->IsLoaded(), TARGET, "no record after the load");
  Check(controller->OpenCount() >= 1, TARGET, "the launch was not counted");
  Check(controller->AnalyticsSessionCount() >= 1, TARGET, "no session number");
  Check(controller->RetentionDay() >= 0, TARGET, "a negative retention day");

  auto saved = engine::AppStorage::SaveFiles().LoadAs<quelmar::AnalyticData>("analytic.data");
  Check(saved.has_value(), TARGET, "the saved record does not read back");
  Check(*saved == *controller->Data(), TARGET, "the saved record differs from the one in memory");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzsupport::RoundTripRecord<quelmar::AnalyticData>(bytes, TARGET);
  std::string reason;
  if (auto record = engine::SaveFileLibrary::ParseRecordAs<quelmar::AnalyticData>(bytes, reason)) {
    // Any install time a file can hold falls on its day, a day at most from its UTC date.
    constexpr std::int64_t DAY = quelmar::AnalyticClock::TICKS_PER_DAY;
    const std::int64_t ticks = record->firstInstallUtcTicks;
    const std::int64_t utcDay = ticks / DAY - (ticks % DAY < 0 ? 1 : 0);
    const std::int64_t installDay = CLOCK.LocalDayNumber(ticks);
    Check(installDay >= utcDay && installDay <= utcDay + 1, TARGET, "an install time off its day");
  }
  if (size % LAUNCH_EVERY == 0) PlayLaunch(bytes);
  return 0;
}

// Fuzzes the launch-time load of "analytic.data": whatever the file holds, the record ends up loaded,
// counted for this launch and saved back in a form that reads again as the same record.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticClock.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/storage/AppStorage.h"
#include "tests/support/RecordingBridge.h"

namespace {

const std::filesystem::path& DataDirectory() {
  static const std::filesystem::path directory = [] {
    auto path = std::filesystem::temp_directory_path() / ("quelmar-fuzz-analytic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(DataDirectory(), ignored);
    });
    return path;
  }();
  return directory;
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_analytic_data: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = DataDirectory();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
  {
    std::ofstream file(directory / "analytic.data", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  engine::EngineOptions options;
  options.dataDirectory = directory;
  engine::Engine engine(std::move(options));
  auto& services = quelmar::ServiceLocator::Instance();
  auto bridge = std::make_shared<testsupport::RecordingBridge>();
  services.Register<quelmar::AnalyticHelper>(std::make_shared<quelmar::AnalyticHelper>(bridge));
  auto controller = std::make_shared<quelmar::AnalyticDataController>(
      quelmar::AnalyticClock::Fixed(638'500'000'000'000'000, 7 * 3600));
  services.Register<quelmar::AnalyticDataController>(controller);

  auto start = controller->Start();
  engine.RunFrames(2);
  Check(start.IsCompleted() && !start.IsFaulted(), "the load did not finish cleanly");
  Check(controller->IsLoaded(), "no record after the load");
  Check(controller->OpenCount() >= 1, "the launch was not counted");
  Check(controller->AnalyticsSessionCount() >= 1, "no session number");
  Check(controller->RetentionDay() >= 0, "a negative retention day");

  auto saved = engine::AppStorage::SaveFiles().LoadAs<quelmar::AnalyticData>("analytic.data");
  Check(saved.has_value(), "the saved record does not read back");
  Check(*saved == *controller->Data(), "the saved record differs from the one in memory");

  return 0;
}

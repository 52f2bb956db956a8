#pragma once
// The app's lifetime analytics counters, stored whole as "analytic.data". The member names are the names
// stored in the file.

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>

namespace quelmar {

struct AnalyticData {
  std::int32_t countPlayGame = 0;
  // Kept in the record for older files; nothing reads or changes the next four.
  std::int32_t countMessage = 0;
  std::map<std::int32_t, std::int32_t> countCallxxx;
  std::map<std::int32_t, std::int32_t> countMessagexxx;
  std::int32_t openCount = 0;
  std::int32_t analyticsSessionCount = 0;
  std::int32_t completedLevel = 0;
  bool isPassFirstGameplay = false;
  bool firstLanguageSetupCompleted = false;
  // UTC, in 100-nanosecond ticks since 0001-01-01; 0 means not yet set.
  std::int64_t firstInstallUtcTicks = 0;
  std::int32_t totalInterAdsShown = 0;
  std::int32_t totalNativeAdsShown = 0;

  bool operator==(const AnalyticData&) const = default;
};

// A member that is missing takes its fresh value (older files lack the newer members). A member of the
// wrong kind, an integer out of range or a map key that is not a decimal integer throws, so the library
// sees a record of the wrong shape.
void to_json(nlohmann::json& json, const AnalyticData& data);
void from_json(const nlohmann::json& json, AnalyticData& data);

}  // namespace quelmar

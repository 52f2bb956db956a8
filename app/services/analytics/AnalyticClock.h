#pragma once
// The calendar the analytics record reads: the current UTC time in ticks (100 ns since 0001-01-01) and
// the device's offset of local time from UTC. The system one reads the device's local clock (the engine's,
// so a run started on another day counts from that day) and the zone; tests pass their own.

#include <cstdint>
#include <functional>

namespace quelmar {

struct AnalyticClock {
  static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr std::int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
  // 1970-01-01T00:00:00Z in ticks.
  static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

  std::function<std::int64_t()> utcNowTicks;
  // Local time minus UTC, in seconds, at the given UTC instant (daylight saving moves it).
  std::function<std::int64_t(std::int64_t utcTicks)> localOffsetSeconds;

  static AnalyticClock System();
  // A clock that always answers the given instant in a zone of a fixed offset.
  static AnalyticClock Fixed(std::int64_t utcTicks, std::int64_t offsetSeconds);

  // Days since 0001-01-01 of the local calendar date at the given UTC instant.
  std::int64_t LocalDayNumber(std::int64_t utcTicks) const;
};

}  // namespace quelmar

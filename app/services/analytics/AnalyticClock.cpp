#include "app/services/analytics/AnalyticClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/device/LocalClock.h"

namespace quelmar {
namespace {

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  std::int64_t quotient = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
  return quotient;
}

// value - FloorDiv(value, divisor) * divisor, for a positive divisor, without the product (it overflows
// at the ends of the range).
std::int64_t FloorMod(std::int64_t value, std::int64_t divisor) {
  std::int64_t remainder = value % divisor;
  if (remainder < 0) remainder += divisor;
  return remainder;
}

// Real zones stay within 14 hours of UTC; anything beyond a day is not an offset.
constexpr std::int64_t MAX_OFFSET_SECONDS = 86'400;

}  // namespace

AnalyticClock AnalyticClock::System() {
  AnalyticClock clock;
  clock.localOffsetSeconds = [](std::int64_t utcTicks) -> std::int64_t {
    // Whole seconds first: the epoch is a whole second, and the difference of ticks could overflow.
    std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks, TICKS_PER_SECOND) - UNIX_EPOCH_TICKS / TICKS_PER_SECOND);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;  // a year the C library cannot place
    return local.tm_gmtoff;
  };
  // The device's local clock (the engine's, which a run may start on any day) less the zone's offset now:
  // the reminders and the analytics record keep one calendar.
  clock.utcNowTicks = [offset = clock.localOffsetSeconds] {
    const auto wallNow =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::int64_t offsetNow = offset(UNIX_EPOCH_TICKS + wallNow.count() * TICKS_PER_SECOND);
    return engine::LocalClock::NowTicks() -
           std::clamp<std::int64_t>(offsetNow, -MAX_OFFSET_SECONDS, MAX_OFFSET_SECONDS) * TICKS_PER_SECOND;
  };
  return clock;
}

AnalyticClock AnalyticClock::Fixed(std::int64_t utcTicks, std::int64_t offsetSeconds) {
  AnalyticClock clock;
  clock.utcNowTicks = [utcTicks] { return utcTicks; };
  clock.localOffsetSeconds = [offsetSeconds](std::int64_t) { return offsetSeconds; };
  return clock;
}

std::int64_t AnalyticClock::LocalDayNumber(std::int64_t utcTicks) const {
  // Split before adding the offset so that no tick count from a damaged file can overflow.
  std::int64_t utcDay = FloorDiv(utcTicks, TICKS_PER_DAY);
  std::int64_t withinDay = FloorMod(utcTicks, TICKS_PER_DAY);
  std::int64_t offsetSeconds = localOffsetSeconds ? localOffsetSeconds(utcTicks) : 0;
  offsetSeconds = std::clamp<std::int64_t>(offsetSeconds, -MAX_OFFSET_SECONDS, MAX_OFFSET_SECONDS);
  std::int64_t offsetTicks = offsetSeconds * TICKS_PER_SECOND;
  return utcDay + FloorDiv(withinDay + offsetTicks, TICKS_PER_DAY);
}

}  // namespace quelmar

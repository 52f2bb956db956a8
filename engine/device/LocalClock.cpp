/*
 * Converts between calendar fields, text and 100 ns ticks, and tells the local time now. NowTicks
 * reads the system clock unless StartAt has stored a start in the current engine; then it adds the
 * real time that engine has run since. FromFields and Format both go through the chrono day count
 * from 1970, shifted by UNIX_EPOCH_DAYS, and Parse checks its fields before it relies on
 * FromFields.
 */
#include "engine/device/LocalClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/loop/Engine.h"

namespace engine {
namespace {

using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_DAYS = 719'162;

// The current engine's set start, if StartAt gave one.
struct LocalClockStart {
  std::optional<std::int64_t> startTicks;
  double startRealtime = 0.0;
};

// Rounds down where C++ division rounds toward zero: for -1 and 10 the quotient 0 is lowered to
// -1. Format needs this so that ticks before 0001-01-01 still leave a time of day that is not
// negative.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  std::int64_t quotient = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
  return quotient;
}

// The caller makes sure that at + count lies within the text. Signs and blanks are refused, and
// after a failure value may hold the digits read so far.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::int64_t LocalClock::NowTicks() {
  Engine* engine = Engine::TryCurrent();
  const LocalClockStart* start = engine != nullptr ? engine->TrySubsystem<LocalClockStart>() : nullptr;
  if (start != nullptr && start->startTicks) {
    double elapsed = engine->GetTime().RealtimeSinceStartup() - start->startRealtime;
    // The clock never reads earlier than the time it was started at.
    if (elapsed < 0) elapsed = 0;
    // Whole milliseconds: frame times summed in floating point fall a hair short of a round second.
    return *start->startTicks + std::llround(elapsed * 1000.0) * (TICKS_PER_SECOND / 1000);
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // When the system time cannot be broken into fields, the answer is midnight of 1970-01-01.
  if (localtime_r(&now, &local) == nullptr) return FromFields(1970, 1, 1, 0, 0, 0);
  // std::tm counts years from 1900 and months from 0.
  return FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void LocalClock::StartAt(std::int64_t localTicks) {
  Engine& engine = Engine::Current();
  auto& start = engine.Subsystem<LocalClockStart>();
  start.startTicks = localTicks;
  start.startRealtime = engine.GetTime().RealtimeSinceStartup();
}

void LocalClock::UseSystemTime() {
  // A default value has no startTicks, which sends NowTicks back to the system clock; with no
  // engine there is nothing to reset.
  if (Engine* engine = Engine::TryCurrent()) engine->Subsystem<LocalClockStart>() = LocalClockStart{};
}

std::int64_t LocalClock::FromFields(int year, int month, int day, int hour, int minute, int second) {
  sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
  // 1970-01-02 is day 1 for chrono, so it becomes 719,163 here.
  std::int64_t days = date.time_since_epoch().count() + UNIX_EPOCH_DAYS;
  std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
  return days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND;
}

std::string LocalClock::Format(std::int64_t localTicks) {
  std::int64_t days = FloorDiv(localTicks, TICKS_PER_DAY);
  // The remainder lies within one day, and the division drops any part of a second: 3,661 seconds
  // print as 01:01:01.
  std::int64_t seconds = (localTicks - days * TICKS_PER_DAY) / TICKS_PER_SECOND;
  year_month_day date{sys_days{std::chrono::days{days - UNIX_EPOCH_DAYS}}};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

std::optional<std::int64_t> LocalClock::Parse(std::string_view text) {
  // The length is tested first, so the fixed positions read here and by ReadDigits all exist.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int year, month, day, hour, minute, second;
  if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
      !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second)) {
    return std::nullopt;
  }
  year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                      std::chrono::day{static_cast<unsigned>(day)}};
  // Four digits can spell year 0, hence the lower bound; ok() refuses days the month lacks, such
  // as 2023-02-29.
  if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return FromFields(year, month, day, hour, minute, second);
}

}  // namespace engine

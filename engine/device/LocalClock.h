#pragma once
// The device's local calendar: the local date and time now, in ticks (100 ns since 0001-01-01, wall-clock
// fields with no zone attached). By default it reads the system's local time; StartAt makes the current
// engine's clock start from a given local time and advance with that engine's real time, so a run can play
// any day. A new engine reads the system's time again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalClock {
 public:
  static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr std::int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;

  LocalClock() = delete;

  static std::int64_t NowTicks();
  // From here on the current engine's clock reads `localTicks` plus the real time the engine has run since.
  static void StartAt(std::int64_t localTicks);
  // The current engine's clock reads the system's time again.
  static void UseSystemTime();

  // Ticks of a calendar date and time; no check of the fields (see Parse for that).
  static std::int64_t FromFields(int year, int month, int day, int hour, int minute, int second);
  // "YYYY-MM-DDTHH:MM:SS", whole seconds.
  static std::string Format(std::int64_t localTicks);
  // Exactly "YYYY-MM-DDTHH:MM:SS" naming a real date (years 1 to 9999) and time; nothing otherwise.
  static std::optional<std::int64_t> Parse(std::string_view text);
};

}  // namespace engine

#pragma once
// The options of the quelmar executable, and their parsing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/program/DeviceArguments.h"

namespace desktop {

// The longest duration a run, a script wait or an ad's auto-close may ask for: 30 days, far beyond any
// session and far inside the engine's frame count.
constexpr double MAX_DURATION_SECONDS = 30.0 * 24 * 3600;

enum class DurationParse { Ok, NotANumber, TooLong };

// A non-negative number of seconds up to MAX_DURATION_SECONDS; seconds is set only when Ok.
DurationParse ParseDuration(const std::string& text, double& seconds);
std::string MaxDurationText();  // "at most 2592000 seconds (30 days)"

struct Options {
  bool headless = false;
  std::optional<double> runForSeconds;
  std::string dataDir;  // empty: the user's data directory
  std::string scriptPath;
  std::string tracePath;
  std::string remoteConfigPath;
  std::optional<double> adAutoCloseSeconds;
  // The local clock the app starts from (engine::LocalClock ticks); empty: the system's.
  std::optional<std::int64_t> localTimeTicks;
  std::optional<PixelSize> windowSize;  // the window's size; headless runs have none
  std::optional<PixelSize> screenSize;  // the simulated screen of a headless run
};

struct ParseResult {
  std::optional<Options> options;  // empty when the arguments are bad
  std::string error;               // why, for the usage message
  bool helpRequested = false;
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

// $XDG_DATA_HOME/quelmar, else ~/.local/share/quelmar, else ./quelmar-data.
std::string DefaultDataDirectory();

}  // namespace desktop

#pragma once
// The options of the quelmar executable, and their parsing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DeviceArguments.h"

namespace desktop {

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

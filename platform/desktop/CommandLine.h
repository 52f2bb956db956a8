#pragma once
// The options of the quelmar executable, and their parsing.

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
  bool headless = false;
  std::optional<double> runForSeconds;
  std::string dataDir;  // empty: the user's data directory
  std::string scriptPath;
  std::string tracePath;
  std::string remoteConfigPath;
  std::optional<double> adAutoCloseSeconds;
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

/*
 * Turns the argument list into Options, an error text or a help request. Parsing runs left to
 * right and stops at the first bad argument or help flag; a repeated option keeps its last value.
 * The fallback data directory is worked out separately, from the environment.
 */
#include "platform/desktop/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace desktop {
namespace {

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be consumed, so "5s" is refused. from_chars also accepts "inf" and "nan",
  // which isfinite turns away.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::string UsageText() {
  return "usage: quelmar [--headless] [--run-for SECONDS] [--data-dir DIR]";
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto needValue = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      (void)name;
      // Steps i past the option so the loop does not read the value as one: for --run-for 2.5, i
      // goes from 0 to 1 here and to 2 in the loop.
      return arguments[++i];
    };
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      // Options and error are both empty here; only helpRequested tells this from a failure.
      return {std::nullopt, "", true};
    } else if (argument == "--run-for") {
      auto value = needValue("--run-for");
      if (!value) return {std::nullopt, "--run-for needs a number of seconds"};
      auto seconds = ParseSeconds(*value);
      if (!seconds) return {std::nullopt, "--run-for takes a non-negative number of seconds, not '" + *value + "'"};
      options.runForSeconds = *seconds;
    } else if (argument == "--data-dir") {
      auto value = needValue("--data-dir");
      if (!value || value->empty()) return {std::nullopt, "--data-dir needs a directory"};
      options.dataDir = *value;
    } else {
      return {std::nullopt, "unknown argument '" + argument + "'"};
    }
  }
  return {options, ""};
}

std::string DefaultDataDirectory() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/quelmar";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/quelmar";
  }
  return "quelmar-data";
}

}  // namespace desktop

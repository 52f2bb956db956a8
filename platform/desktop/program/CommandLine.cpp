/*
 * Reads the program's arguments from left to right into an Options value, or returns the first
 * problem met as text for the usage message. Small lambdas in the parsing loop fetch and check the
 * value that follows an option, while sizes and the local time go to the parsers in
 * DeviceArguments. Rules that involve two options are checked only after the loop. The duration
 * parser and the default data directory stand apart from that loop and can be called on their own.
 */
#include "platform/desktop/program/CommandLine.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/DecimalText.h"

namespace desktop {
namespace {}  // namespace

DurationParse ParseDuration(const std::string& text, double& seconds) {
  double value = 0;
  const std::errc ec = engine::ParseDecimal(text, value);
  if (ec != std::errc() && ec != std::errc::result_out_of_range) return DurationParse::NotANumber;
  // "1e999" comes back from strtod as infinity and ends as TooLong, "-1e999" is below zero and so
  // NotANumber, and "1e-999" is too small for a double and counts as 0 seconds.
  if (ec == std::errc::result_out_of_range) {
    // Beyond double, or too small for it: which one, strtod tells (it saturates where from_chars stops).
    value = std::strtod(text.c_str(), nullptr);
    if (value < 0) return DurationParse::NotANumber;
    if (value > 1) return DurationParse::TooLong;
    value = 0;
  }
  // NaN fails every comparison, so without the finite check it would pass both this test and the
  // upper limit.
  if (!std::isfinite(value) || value < 0) return DurationParse::NotANumber;
  if (value > MAX_DURATION_SECONDS) return DurationParse::TooLong;
  seconds = value;
  return DurationParse::Ok;
}

std::string MaxDurationText() {
  // The cast drops the decimals that to_string would print for a double. The "30 days" is plain
  // text and must be changed together with MAX_DURATION_SECONDS.
  return "at most " + std::to_string(static_cast<long>(MAX_DURATION_SECONDS)) + " seconds (30 days)";
}

namespace {

// --local-time, --window and --screen: the problem, or empty when the value is taken.
std::string DeviceArgument(const std::string& argument, const std::optional<std::string>& text, Options& options) {
  if (!text)
    return argument + (argument == "--local-time" ? " needs a date and time YYYY-MM-DDTHH:MM:SS" : " needs a size WxH");
  std::string problem;
  if (argument == "--local-time") {
    options.localTimeTicks = ParseLocalTime(*text, problem);
  } else {
    auto size = ParsePixelSize(*text, problem);
    (argument == "--window" ? options.windowSize : options.screenSize) = size;
  }
  // The parsers' problems begin with a verb ("takes a size ..."), so putting the option's name in
  // front makes a full sentence.
  return problem.empty() ? "" : argument + " " + problem;
}

}  // namespace

std::string UsageText() {
  return "usage: quelmar [--headless] [--script FILE] [--trace FILE] [--run-for SECONDS] [--data-dir DIR]\n"
         "               [--remote-config FILE] [--ad-auto-close SECONDS]\n"
         "               [--local-time YYYY-MM-DDTHH:MM:SS] [--window WxH] [--screen WxH]";
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Taking a value moves `i` on, so the loop does not read it again as an option. `argument` was
    // bound before that and still names the option in messages. An empty value counts as missing.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return std::nullopt;
      return arguments[++i];
    };
    auto seconds = [&](std::optional<double>& target) -> std::string {
      auto text = value();
      if (!text) return argument + " needs a number of seconds";
      double parsed = 0;
      switch (ParseDuration(*text, parsed)) {
        case DurationParse::Ok:
          target = parsed;
          return "";
        case DurationParse::TooLong:
          return argument + " takes " + MaxDurationText() + ", not '" + *text + "'";
        case DurationParse::NotANumber:
          break;
      }
      return argument + " takes a non-negative number of seconds, not '" + *text + "'";
    };
    auto text = [&](std::string& target, const char* what) -> std::string {
      auto given = value();
      if (!given) return argument + " needs " + what;
      target = *given;
      return "";
    };

    std::string problem;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      // Help ends the parsing at once: later arguments are not looked at, but a bad one before it
      // has already been reported.
      return {std::nullopt, "", true};
    } else if (argument == "--run-for") {
      problem = seconds(options.runForSeconds);
    } else if (argument == "--ad-auto-close") {
      problem = seconds(options.adAutoCloseSeconds);
    } else if (argument == "--data-dir") {
      problem = text(options.dataDir, "a directory");
    } else if (argument == "--script") {
      problem = text(options.scriptPath, "a file");
    } else if (argument == "--trace") {
      problem = text(options.tracePath, "a file");
    } else if (argument == "--remote-config") {
      problem = text(options.remoteConfigPath, "a file");
    } else if (argument == "--local-time" || argument == "--window" || argument == "--screen") {
      problem = DeviceArgument(argument, value(), options);
    } else {
      problem = "unknown argument '" + argument + "'";
    }
    if (!problem.empty()) return {std::nullopt, problem};
  }
  // Checked after the loop so that the order does not matter: "--window 800x600 --headless" is
  // refused just like the reverse.
  if (options.headless && options.windowSize)
    return {std::nullopt, "--window needs a window: give --screen with --headless"};
  if (!options.headless && options.screenSize)
    return {std::nullopt, "--screen goes with --headless; give --window for the window"};
  return {options, ""};
}

std::string DefaultDataDirectory() {
  // A variable that is set but empty is treated as unset; otherwise the path would become
  // "/quelmar" at the root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/quelmar";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/quelmar";
  }
  return "quelmar-data";
}

}  // namespace desktop

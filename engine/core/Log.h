#pragma once
// The log facade: three switchable levels for the app's own lines (switched per engine), and the engine log
// that always writes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One written line, as sinks receive it.
struct LogRecord {
  LogLevel level;
  std::string text;
  bool fromEngineLog;  // true for lines that bypass the facade's switches
};

// An RGB colour of a log line; channels are 0..255.
struct LogColor {
  std::uint8_t r = 0, g = 0, b = 0;
};

// The facade's switches; the engine log ignores them.
struct LogSwitches {
  bool enableLogInfo = true;
  bool enableLogWarning = true;
  bool enableLogError = true;
};

class Log {
 public:
  // The current engine's switches (a new engine starts with all three on; with no engine all are on).
  static LogSwitches Switches();
  static void SetSwitches(LogSwitches switches);

  // What an absent object is written as.
  static constexpr std::string_view NullText = "Null";

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // "<color=#rrggbb>text</color>"
  static std::string Colored(std::string_view text, LogColor color);
  // "#rrggbb" with two lower-case hexadecimal digits per channel.
  static std::string ColorHex(LogColor color);

  static void SetAllSwitches(bool enabled);

  // Sinks are the process's, like its standard error: lines are written from any thread and before any
  // engine exists. Sinks receive every written line. The default sink prints to standard error; tests and traces add
  // their own. Returns an id for RemoveSink.
  using Sink = std::function<void(const LogRecord&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Turns the standard-error printer on or off (the headless runner keeps it, tests silence it).
  static void SetConsoleOutput(bool enabled);

  static void Write(LogLevel level, std::string_view text, bool fromEngineLog);
};

// Lines that go straight to the engine log, whatever the facade's switches say.
class EngineLog {
 public:
  static void Info(std::string_view text) { Log::Write(LogLevel::Info, text, true); }
  static void Warning(std::string_view text) { Log::Write(LogLevel::Warning, text, true); }
  static void Error(std::string_view text) { Log::Write(LogLevel::Error, text, true); }
};

}  // namespace engine

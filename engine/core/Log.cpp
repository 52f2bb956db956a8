/*
 * Routes log lines to the console and to the registered sinks. The levelled calls check the
 * current engine's switches and then hand over to Write, which EngineLog calls directly, so its
 * lines skip the switches. The switches belong to an engine, while the sinks, their ids and the
 * console flag sit in one state shared by the whole process.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

#include "engine/loop/Engine.h"

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
};

LogState& State() {
  // Built on first use, so a line logged while other static objects are still being constructed
  // finds it ready.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

}  // namespace

LogSwitches Log::Switches() {
  Engine* engine = Engine::TryCurrent();
  const LogSwitches* switches = engine != nullptr ? engine->TrySubsystem<LogSwitches>() : nullptr;
  return switches != nullptr ? *switches : LogSwitches{};
}

void Log::SetSwitches(LogSwitches switches) { Engine::Current().Subsystem<LogSwitches>() = switches; }

void Log::Info(std::string_view text) {
  if (Switches().enableLogInfo) Write(LogLevel::Info, text, false);
}
void Log::Warning(std::string_view text) {
  if (Switches().enableLogWarning) Write(LogLevel::Warning, text, false);
}
void Log::Error(std::string_view text) {
  if (Switches().enableLogError) Write(LogLevel::Error, text, false);
}

std::string Log::ColorHex(LogColor color) {
  // Exactly '#', six digits and the closing NUL; {255, 128, 0} gives "#ff8000".
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color.r, color.g, color.b);
  return buffer;
}

std::string Log::Colored(std::string_view text, LogColor color) {
  std::string line = "<color=" + ColorHex(color) + ">";
  line += text;
  line += "</color>";
  return line;
}

void Log::SetAllSwitches(bool enabled) { SetSwitches({enabled, enabled, enabled}); }

int Log::AddSink(Sink sink) {
  auto& state = State();
  // Ids count up and are not handed out again after a removal, so a stale id cannot remove a later
  // sink.
  int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& entry) { return entry.id == id; });
}

void Log::SetConsoleOutput(bool enabled) { State().console = enabled; }

void Log::Write(LogLevel level, std::string_view text, bool fromEngineLog) {
  auto& state = State();
  if (state.console) {
    // A string_view need not end in NUL, so its length goes along as the precision.
    std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s%.*s\n",
                 level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "[warning] " : "[error] "),
                 static_cast<int>(text.size()), text.data());
  }
  if (state.sinks.empty()) return;
  LogRecord record{level, std::string(text), fromEngineLog};
  // A sink may add or remove sinks; walk a copy so that stays safe.
  auto sinks = state.sinks;
  // A sink removed during this walk still receives this record; one added during it starts with
  // the next line.
  for (auto& entry : sinks) entry.sink(record);
  (void)LevelName;
}

}  // namespace engine

// Fuzzes the headless runner's script parser and its reading of a script file: any bytes either parse into
// commands that the runner can act on (lines in order, durations that fit, paths without empty segments)
// or give one error and no command; the file reader refuses a NUL byte and otherwise returns the bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/desktop/program/CommandLine.h"
#include "platform/desktop/program/Script.h"

namespace {

constexpr const char* TARGET = "fuzz_script";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using fuzzsupport::Check;

  const desktop::ScriptParseResult parsed = desktop::ParseScript(text);
  if (!parsed.error.empty()) {
    Check(parsed.commands.empty(), TARGET, "a script with an error kept commands");
    Check(parsed.error.rfind("line ", 0) == 0, TARGET, "an error without its line: " + parsed.error);
  }
  int lastLine = 0;
  for (const desktop::ScriptCommand& command : parsed.commands) {
    Check(command.line > lastLine, TARGET, "commands out of line order");
    lastLine = command.line;
    switch (command.kind) {
      case desktop::ScriptCommandKind::Wait:
        Check(command.seconds >= 0 && command.seconds <= desktop::MAX_DURATION_SECONDS, TARGET,
              "a wait that does not fit: " + command.text);
        break;
      case desktop::ScriptCommandKind::Tap:
      case desktop::ScriptCommandKind::Press:
      case desktop::ScriptCommandKind::Release:
        Check(desktop::SplitPath(command.argument).has_value(), TARGET, "a path with an empty segment");
        break;
      default:
        break;
    }
  }

  // The same bytes as a script file.
  const auto file = fuzzsupport::ScratchDirectory(TARGET) / "input.script";
  fuzzsupport::WriteBytes(file, text);
  std::string error;
  const auto read = desktop::ReadFile(file.string(), error);
  const bool hasNul = text.find('\0') != std::string::npos;
  Check(read.has_value() != hasNul, TARGET, "a NUL byte was not refused, or a clean file was: " + error);
  if (read) Check(*read == text, TARGET, "the file read back differs");

  // And its words as command-line arguments.
  std::vector<std::string> arguments;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) arguments.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) arguments.push_back(word);
  const desktop::ParseResult options = desktop::ParseCommandLine(arguments);
  if (options.options && options.options->runForSeconds) {
    Check(*options.options->runForSeconds <= desktop::MAX_DURATION_SECONDS, TARGET, "a --run-for that does not fit");
  }
  return 0;
}

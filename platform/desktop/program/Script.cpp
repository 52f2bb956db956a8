/*
 * Turns script text into commands before any of them is played. LoadScript passes the text from
 * ReadFile, which refuses unsuitable input while still reading it, to ParseScript, which checks
 * each line against the COMMANDS table and then by the rules of its kind. The first bad line ends
 * the parsing and empties the list, so a caller gets either the whole script or a message.
 * SplitPath serves both the check here and the later lookup in the scene, so both cut a path the
 * same way.
 */
#include "platform/desktop/program/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/DecimalText.h"
#include "platform/desktop/program/CommandLine.h"

namespace desktop {
namespace {

struct CommandInfo {
  const char* name;
  ScriptCommandKind kind;
  int arguments;  // TEXT_ONLY, PATH_AND_TEXT: the rest of the line is the text
};

// Negative, so that `arguments >= 0` in ParseScript picks out the commands with an exact count.
constexpr int TEXT_ONLY = -1;
constexpr int PATH_AND_TEXT = -2;

// Serves both ways: ParseScript looks up the name, ScriptCommandName the kind. A new kind needs a
// row here, or no script can use it and its name comes out as "?".
constexpr CommandInfo COMMANDS[] = {
    {"wait", ScriptCommandKind::Wait, 1},
    {"tap", ScriptCommandKind::Tap, 1},
    {"press", ScriptCommandKind::Press, 1},
    {"release", ScriptCommandKind::Release, 1},
    {"swipe", ScriptCommandKind::Swipe, 4},
    {"shake", ScriptCommandKind::Shake, 0},
    {"back", ScriptCommandKind::Back, 0},
    {"remote", ScriptCommandKind::Remote, 2},
    {"network", ScriptCommandKind::Network, 1},
    {"pause", ScriptCommandKind::Pause, 0},
    {"resume", ScriptCommandKind::Resume, 0},
    {"close-ad", ScriptCommandKind::CloseAd, 0},
    {"expect-view", ScriptCommandKind::ExpectView, 1},
    {"expect-popup", ScriptCommandKind::ExpectPopup, 1},
    {"screenshot", ScriptCommandKind::Screenshot, 1},
    {"quit", ScriptCommandKind::Quit, 0},
    {"mark", ScriptCommandKind::Mark, TEXT_ONLY},
    {"expect-text", ScriptCommandKind::ExpectText, PATH_AND_TEXT},
    {"expect-active", ScriptCommandKind::ExpectActive, 1},
    {"expect-inactive", ScriptCommandKind::ExpectInactive, 1},
    {"expect-onscreen", ScriptCommandKind::ExpectOnscreen, 1},
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The line after its first `count` words, without the blanks around it; "" (two quotes) is the empty text.
std::string RestAfterWords(const std::string& line, std::size_t count) {
  const char* blanks = " \t";
  std::size_t at = 0;
  // Each round skips the blanks and then one word, leaving `at` on the blank behind it. For "mark
  // two  words " and a count of 1 it stops at 4, `first` is 6, and the rest is "two  words" with
  // its inner blanks kept.
  for (std::size_t i = 0; i < count; ++i) {
    at = line.find_first_not_of(blanks, at);
    at = line.find_first_of(blanks, at);
  }
  std::size_t first = line.find_first_not_of(blanks, at);
  if (first == std::string::npos) return "";
  std::string rest = line.substr(first, line.find_last_not_of(blanks) - first + 1);
  // ParseScript insists on at least one word of text, so the two quotes are the way to expect an
  // empty label.
  return rest == "\"\"" ? "" : rest;
}

std::optional<double> Number(const std::string& text) {
  double value = 0;
  if (engine::ParseDecimal(text, value) != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

const char* ScriptCommandName(ScriptCommandKind kind) {
  for (const auto& info : COMMANDS) {
    if (info.kind == kind) return info.name;
  }
  return "?";
}

// "A/b" gives two segments; "", "/A", "A/" and "A//b" each hold an empty one and give nullopt.
std::optional<std::vector<std::string>> SplitPath(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment.empty()) return std::nullopt;
    segments.push_back(segment);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

ScriptParseResult ParseScript(const std::string& text) {
  ScriptParseResult result;
  // The commands are held for the whole run: room for them at once, not grown by doubling (a long script
  // would otherwise hold twice its commands at a time while they are moved). At most one a line that is
  // neither blank nor a comment.
  std::size_t lines = 0;
  // True once the current line has shown its first character that is not blank, so each line is
  // judged by that one alone. "wait 1", "# note", an empty line and "quit" make 2. The count only
  // sets aside room; the parsing below decides what becomes a command.
  bool counted = false;
  for (const char c : text) {
    if (c == '\n') {
      counted = false;
    } else if (!counted && c != ' ' && c != '\t' && c != '\r') {
      counted = true;
      if (c != '#') ++lines;
    }
  }
  result.commands.reserve(lines);
  std::istringstream stream(text);
  std::string line;
  int number = 0;
  // Reads `number` by reference, so the message names the line being parsed. The commands read so
  // far are thrown away.
  auto fail = [&](const std::string& reason) {
    result.error = "line " + std::to_string(number) + ": " + reason;
    result.commands.clear();
    return result;
  };
  // Editors that write a byte-order mark put it before the first command.
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (std::string_view(text).starts_with(BYTE_ORDER_MARK)) stream.seekg(BYTE_ORDER_MARK.size());
  while (std::getline(stream, line)) {
    ++number;
    // getline leaves the carriage return of a CRLF line. RestAfterWords trims only spaces and
    // tabs, so it would stay on the end of an expected text and spoil the comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();

    auto words = Words(line);
    // Only a '#' that starts the first word makes a comment; later in a line it belongs to the
    // arguments.
    if (words.empty() || words[0][0] == '#') continue;

    const CommandInfo* info = nullptr;
    for (const auto& candidate : COMMANDS) {
      if (words[0] == candidate.name) info = &candidate;
    }
    if (info == nullptr) return fail("unknown command '" + words[0] + "'");
    int given = static_cast<int>(words.size()) - 1;
    if (info->arguments == TEXT_ONLY && given < 1) return fail(std::string("'") + info->name + "' needs a text");
    if (info->arguments == PATH_AND_TEXT && given < 2) {
      return fail(std::string("'") + info->name + "' needs a path and a text");
    }
    // "swipe 1 2 3" has 3 arguments where 4 are due and fails here, so the cases below can index
    // `words` without checking its size.
    if (info->arguments >= 0 && given != info->arguments) {
      return fail(std::string("'") + info->name + "' takes " + std::to_string(info->arguments) + " argument" +
                  (info->arguments == 1 ? "" : "s") + ", not " + std::to_string(given));
    }

    ScriptCommand command;
    command.kind = info->kind;
    command.line = number;
    command.text = line;
    switch (info->kind) {
      case ScriptCommandKind::Wait: {
        const DurationParse parsed = ParseDuration(words[1], command.seconds);
        if (parsed == DurationParse::TooLong)
          return fail("'wait' takes " + MaxDurationText() + ", not '" + words[1] + "'");
        if (parsed != DurationParse::Ok) {
          return fail("'wait' needs a non-negative number of seconds, not '" + words[1] + "'");
        }
        break;
      }
      case ScriptCommandKind::Swipe: {
        // In the order of the words on the line: start point, then end point.
        float* targets[] = {&command.x1, &command.y1, &command.x2, &command.y2};
        for (int i = 0; i < 4; ++i) {
          auto value = Number(words[static_cast<std::size_t>(i + 1)]);
          if (!value) return fail("'swipe' needs four numbers, not '" + words[static_cast<std::size_t>(i + 1)] + "'");
          *targets[i] = static_cast<float>(*value);
        }
        break;
      }
      case ScriptCommandKind::Network:
        if (words[1] != "on" && words[1] != "off") return fail("'network' takes on or off, not '" + words[1] + "'");
        command.on = words[1] == "on";
        break;
      // The value is a single word: JSON written with blanks in it has too many arguments and was
      // refused above.
      case ScriptCommandKind::Remote:
        command.argument = words[1];
        command.value = words[2];
        break;
      case ScriptCommandKind::Mark:
        // Taken from the raw line, since joining `words` would lose the spacing inside the text.
        command.value = RestAfterWords(line, 1);
        break;
      case ScriptCommandKind::ExpectText:
        // Checked now so that a malformed path stops the run at the start; once playing, a failed
        // lookup then means the object was not found.
        if (!SplitPath(words[1])) return fail("'" + words[1] + "' is not a path (empty segment)");
        command.argument = words[1];
        command.value = RestAfterWords(line, 2);
        break;
      case ScriptCommandKind::Tap:
      case ScriptCommandKind::Press:
      case ScriptCommandKind::Release:
      case ScriptCommandKind::ExpectActive:
      case ScriptCommandKind::ExpectInactive:
      case ScriptCommandKind::ExpectOnscreen:
        if (!SplitPath(words[1])) return fail("'" + words[1] + "' is not a path (empty segment)");
        command.argument = words[1];
        break;
      // Names of views and popups and screenshot files are kept unchecked; commands without
      // arguments store nothing more.
      default:
        if (info->arguments == 1) command.argument = words[1];
        break;
    }
    result.commands.push_back(std::move(command));
  }
  return result;
}

std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
  // The overload with an error code does not throw. A missing path counts as no directory and is
  // reported by the failed open below.
  std::error_code statusError;
  if (std::filesystem::is_directory(path, statusError)) {
    error = "'" + path + "' is a directory; give the script file itself";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open '" + path + "'";
    return std::nullopt;
  }
  // Read a piece at a time and judge as it comes: the file may be endless (a device, a pipe).
  std::string text;
  std::size_t lineStart = 0;
  long long line = 1;
  char buffer[64 * 1024];
  while (file) {
    file.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(file.gcount());
    // The last piece usually comes up short and sets the stream's fail state, yet its bytes are
    // good; so the count decides, not the stream.
    if (got == 0) break;
    const std::size_t from = text.size();
    // Tested before appending, so the text held never grows past the limit.
    if (from + got > MAX_SCRIPT_BYTES) {
      error = "'" + path + "' is longer than " + std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) +
              " MiB; a script is plain text, one command a line";
      return std::nullopt;
    }
    text.append(buffer, got);
    // Starts at the new bytes, so each is judged once. `lineStart` and `line` carry over between
    // pieces, and a line cut by the buffer's edge is still measured whole.
    for (std::size_t at = from; at < text.size(); ++at) {
      if (text[at] == '\0') {
        error = "'" + path + "' line " + std::to_string(line) +
                " holds a NUL byte; a script is plain text, one command a line";
        return std::nullopt;
      }
      if (text[at] == '\n') {
        ++line;
        lineStart = at + 1;
      } else if (at - lineStart >= MAX_SCRIPT_LINE_BYTES) {
        error = "'" + path + "' line " + std::to_string(line) + " is longer than " +
                std::to_string(MAX_SCRIPT_LINE_BYTES) + " bytes; a script is plain text, one command a line";
        return std::nullopt;
      }
    }
  }
  // Reaching the end sets the eof and fail bits as well, so only the bad bit tells a real read
  // error.
  if (file.bad()) {
    error = "cannot read '" + path + "'";
    return std::nullopt;
  }
  return text;
}

std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string& error) {
  std::string readError;
  auto text = ReadFile(path, readError);
  if (!text) {
    // A file that cannot be read is blamed on the option, a script that does not parse on its path
    // and line.
    error = "--script: " + readError;
    return std::nullopt;
  }
  auto parsed = ParseScript(*text);
  if (!parsed.error.empty()) {
    error = path + ": " + parsed.error;
    return std::nullopt;
  }
  // The move is spelled out because a member of a local is not moved on return by itself.
  return std::move(parsed.commands);
}

}  // namespace desktop

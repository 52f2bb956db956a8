#pragma once
// Scripted sessions for the headless runner and the window: one command a line, parsed up front so a typo
// stops the run before anything happens. Blank lines and lines starting with '#' are skipped.
//
//   wait S | tap PATH | press PATH | release PATH | swipe X1 Y1 X2 Y2 | shake | back | remote KEY VALUE
//   network on|off | pause | resume | close-ad | expect-view NAME | expect-popup NAME | screenshot FILE | quit
//   mark TEXT | expect-text PATH TEXT | expect-active PATH | expect-inactive PATH
//   expect-onscreen PATH
//
// PATH names an object by '/'-separated segments, starting at a view or popup name
// ("LanguagePopup/nextButton"); each later segment is found at any depth below the previous one and
// below the objects linked to it (what a view spawned or drives elsewhere in the scene). TEXT is the
// rest of the line, spaces included; "" stands for the empty text.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace desktop {

enum class ScriptCommandKind {
  Wait,
  Tap,
  Press,
  Release,
  Swipe,
  Shake,
  Back,
  Remote,
  Network,
  Pause,
  Resume,
  CloseAd,
  ExpectView,
  ExpectPopup,
  Screenshot,
  Quit,
  Mark,
  ExpectText,
  ExpectActive,
  ExpectInactive,
  ExpectOnscreen,
};

struct ScriptCommand {
  ScriptCommandKind kind = ScriptCommandKind::Quit;
  int line = 0;                          // 1-based line in the script file
  std::string text;                      // the line as written, for messages
  std::string argument;                  // PATH, KEY, NAME or FILE
  std::string value;                     // VALUE of remote (as written), TEXT of mark and expect-text
  double seconds = 0;                    // wait
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // swipe
  bool on = false;                       // network
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: reason", empty when the whole script parsed
};

// Far beyond any script a person writes or a day's soak generates; a file past either is refused, so an
// endless one (a device, a pipe) costs nothing.
inline constexpr std::size_t MAX_SCRIPT_BYTES = 16 * 1024 * 1024;
inline constexpr std::size_t MAX_SCRIPT_LINE_BYTES = 4096;

ScriptParseResult ParseScript(const std::string& text);
// The script file's text; refused with a reason when it is a directory, holds a NUL byte, or is longer
// than the limits above (a line or the whole).
std::optional<std::string> ReadFile(const std::string& path, std::string& error);
// Reads and parses the script at `path` for a run; on failure `error` is the line to print after "quelmar: ".
std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string& error);

// Splits a PATH into its segments; empty segments are an error (nullopt).
std::optional<std::vector<std::string>> SplitPath(const std::string& path);

const char* ScriptCommandName(ScriptCommandKind kind);

}  // namespace desktop

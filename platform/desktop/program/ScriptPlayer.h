#pragma once
// Plays a parsed script on a launched host, one command after another. A command that needs time to pass
// hands the pacing back to the runner: headless the manual clock runs as fast as it goes, in the window the
// wall clock runs between the window's own frames. Both runners play scripts through this one class, so a
// script gives the same input, checks and trace lines in both.

#include <string>
#include <vector>

#include "platform/desktop/program/Script.h"

namespace desktop {

class AppHost;
class Trace;

class ScriptPlayer {
 public:
  // What the runner does before the next command.
  struct Step {
    enum class Kind {
      Frame,  // run one frame: input a command posted is handled in the next frame's input phase
      Wait,   // let `seconds` pass
      Done,   // the script ended (its last line, `quit`, or the run's time limit)
      Failed  // Failure() says which line and why
    };
    Kind kind = Kind::Done;
    double seconds = 0;
  };
  enum class Status { Running, Done, Failed };

  // `maxSeconds` (< 0: none) ends the script once the engine's real time reaches it. Marks go to `trace`
  // when there is one.
  ScriptPlayer(AppHost& host, std::vector<ScriptCommand> commands, double maxSeconds = -1, Trace* trace = nullptr);

  // Plays commands up to the next one that needs time to pass, and says what that is.
  Step Next();
  // For a runner on the wall clock, once before each of its frames: plays on once the time the last step
  // asked for has passed. `now` is the engine's real time since start.
  Status BeforeFrame(double now);

  const std::string& Failure() const { return _failure; }

 private:
  Step Fail(const ScriptCommand& command, const std::string& reason);
  double TimeLeft() const;

  AppHost& _host;
  std::vector<ScriptCommand> _commands;
  double _maxSeconds;
  Trace* _trace;
  std::size_t _next = 0;
  std::string _failure;
  bool _failed = false;
  bool _done = false;
  double _resumeAt = 0;
};

}  // namespace desktop

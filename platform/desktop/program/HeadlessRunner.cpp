/*
 * Runs the app without a window, either through a script's commands or for a plain stretch of
 * time, and turns the outcome into an exit status. Status 2 means the run could not be set up, 1
 * that it started and then failed, 0 that it passed. The script player decides each next step, and
 * the engine carries it out.
 */
#include "platform/desktop/program/HeadlessRunner.h"

#include <cstdio>

#include "platform/desktop/program/ScriptPlayer.h"
#include "platform/desktop/program/Trace.h"

namespace desktop {

bool HeadlessRunner::Execute(AppHost& host, const std::vector<ScriptCommand>& commands, std::string& failure,
                             double maxSeconds, Trace* trace) {
  ScriptPlayer player(host, commands, maxSeconds, trace);
  for (;;) {
    // A trace that can no longer be written ends the run: a run without its record is not a pass.
    if (trace != nullptr && !trace->Error().empty()) {
      failure = trace->Error();
      return false;
    }
    ScriptPlayer::Step step = player.Next();
    switch (step.kind) {
      case ScriptPlayer::Step::Kind::Frame:
        host.Engine().RunFrame();
        break;
      case ScriptPlayer::Step::Kind::Wait:
        host.Engine().RunFor(step.seconds);
        break;
      case ScriptPlayer::Step::Kind::Done:
        // Reaching the script's end is a pass only if the trace can also be written out.
        if (trace != nullptr && !trace->Flush()) {
          failure = trace->Error();
          return false;
        }
        return true;
      case ScriptPlayer::Step::Kind::Failed:
        failure = player.Failure();
        return false;
    }
  }
}

int HeadlessRunner::Run(const HeadlessOptions& options) {
  std::vector<ScriptCommand> commands;
  if (!options.scriptPath.empty()) {
    std::string error;
    // Loaded before the host is built, so a bad script ends the run before a data directory is
    // created.
    auto loaded = LoadScript(options.scriptPath, error);
    if (!loaded) {
      // Bad input, like a bad argument; status 1 is kept for a script that runs and fails.
      std::fprintf(stderr, "quelmar: %s\n", error.c_str());
      return 2;
    }
    commands = std::move(*loaded);
  }

  AppHost host(options.host);
  if (!host.Error().empty()) {
    std::fprintf(stderr, "quelmar: %s\n", host.Error().c_str());
    return 2;
  }
  std::unique_ptr<Trace> trace;
  if (!options.tracePath.empty()) {
    // Made before Launch, so it already exists when the launch scene loads. Declared after `host`,
    // it is destroyed first, while the engine and library it was given still exist.
    trace = std::make_unique<Trace>(options.tracePath, host.Engine(), host.Native());
    if (!trace->Error().empty()) {
      std::fprintf(stderr, "quelmar: %s\n", trace->Error().c_str());
      return 2;
    }
  }
  host.Launch();

  double maxSeconds = options.runForSeconds.value_or(-1);
  // Also true for a script file that holds no commands: it then runs for the given time, or 10
  // seconds.
  if (commands.empty()) {
    host.Engine().RunFor(options.runForSeconds.value_or(10.0));
    if (trace && !trace->Flush()) {
      std::fprintf(stderr, "quelmar: %s\n", trace->Error().c_str());
      return 1;
    }
    return 0;
  }
  std::string failure;
  if (!Execute(host, commands, failure, maxSeconds, trace.get())) {
    std::fprintf(stderr, "quelmar: %s: %s\n", options.scriptPath.c_str(), failure.c_str());
    return 1;
  }
  return 0;
}

}  // namespace desktop

#pragma once
// The headless runner: the app on the manual clock, as fast as the CPU allows, driven by a script (or just
// run for a while), with an optional trace and screenshots drawn by the window's own renderer.

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/SceneObjectPath.h"
#include "platform/desktop/program/Script.h"

namespace desktop {

class Trace;

struct HeadlessOptions {
  AppHostOptions host;
  std::string scriptPath;
  std::string tracePath;
  std::optional<double> runForSeconds;
};

class HeadlessRunner {
 public:
  // 0: done; 1: the script failed (its message is on standard error); 2: bad input at start.
  static int Run(const HeadlessOptions& options);

  // Steps through `commands` on a launched host; the message names the failing line. Marks go to
  // `trace` when there is one. Public for tests.
  static bool Execute(AppHost& host, const std::vector<ScriptCommand>& commands, std::string& failure,
                      double maxSeconds = -1, Trace* trace = nullptr);
};

}  // namespace desktop

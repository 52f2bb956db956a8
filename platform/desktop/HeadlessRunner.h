#pragma once
// The headless runner: the app on the manual clock, as fast as the CPU allows, driven by a script (or just
// run for a while), with an optional trace and screenshots drawn by the window's own renderer.

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/AppHost.h"
#include "platform/desktop/Script.h"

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

// The object a script PATH names: the first segment is a view (by id) or an open popup (by name), or any
// active object of that name; every later segment is found at any depth below the previous one and below
// the objects linked to it or to anything under it (SceneObject::AddLinkedObject). Taps go to active
// objects only; the expectations look at hidden ones too.
class SceneObjectPath {
 public:
  static engine::SceneObject* Resolve(const std::string& path, bool includeInactive = false);
  // Drawn on screen: active with every parent, not being destroyed, and not faded out by a canvas group
  // (a hidden view's) at or above it.
  static bool IsShown(const engine::SceneObject& object);
  // The text a label at or below the object shows (its own label first), or nullopt without one.
  static std::optional<std::string> ShownText(const engine::SceneObject& object);
};

}  // namespace desktop

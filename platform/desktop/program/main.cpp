// quelmar: the app, in a window or headless. The composition root: the one file that joins the content
// with the desktop's runners.

#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "platform/desktop/program/CommandLine.h"
#include "platform/desktop/program/HeadlessRunner.h"
#include "platform/desktop/window/DesktopWindow.h"

// Exits with 0 after printing the help, 2 for a command line that does not parse and 1 when there
// is no display; otherwise the status is the chosen runner's own.
int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = desktop::ParseCommandLine(arguments);
  // Looked at before the options, so a request for help goes to stdout and counts as success
  // whether or not options were parsed.
  if (parsed.helpRequested) {
    std::puts(desktop::UsageText().c_str());
    return 0;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "quelmar: %s\n%s\n", parsed.error.c_str(), desktop::UsageText().c_str());
    return 2;
  }
  // Refers into `parsed`, which lives until main returns.
  const desktop::Options& options = *parsed.options;

  desktop::AppHostOptions host;
  host.content = content::ForApp();
  host.headless = options.headless;
  host.dataDir = options.dataDir.empty() ? desktop::DefaultDataDirectory() : options.dataDir;
  host.remoteConfigPath = options.remoteConfigPath;
  host.adAutoCloseSeconds = options.adAutoCloseSeconds;
  host.localTimeTicks = options.localTimeTicks;
  // Headless the screen is simulated; the window's screen is the window itself.
  if (auto size = options.headless ? options.screenSize : options.windowSize) {
    // Without a size both fields stay as they were; the window then opens at its default of 450 x
    // 975.
    host.screenWidth = size->width;
    host.screenHeight = size->height;
  }

  if (options.headless) {
    desktop::HeadlessOptions headless;
    // Copied, so every host setting has to be filled in above this point.
    headless.host = host;
    headless.scriptPath = options.scriptPath;
    headless.tracePath = options.tracePath;
    headless.runForSeconds = options.runForSeconds;
    return desktop::HeadlessRunner::Run(headless);
  }
  if (!desktop::DesktopWindow::DisplayAvailable()) {
    std::fprintf(stderr,
                 "quelmar: no display is reachable; run with --headless (or `make run`, which falls back to "
                 "the headless demo)\n");
    return 1;
  }
  desktop::WindowOptions window;
  window.host = host;
  window.scriptPath = options.scriptPath;
  window.tracePath = options.tracePath;
  window.runForSeconds = options.runForSeconds;
  std::string error;
  int status = desktop::DesktopWindow::Run(window, error);
  // The message is printed for any status but 0.
  if (status != 0) std::fprintf(stderr, "quelmar: %s\n", error.c_str());
  return status;
}

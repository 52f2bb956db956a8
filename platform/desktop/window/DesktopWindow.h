#pragma once
// The app in a window: a portrait, phone-shaped, resizable SDL2 window that shows the 1080 x 2340 scene
// scaled to fit, turns mouse and touch into pointer events, maps Escape / Backspace to the back key and S
// to a device shake, and paces frames at 60 a second, sleeping between them. A script plays in it at real
// speed, through the same player and input path as headless, with the same trace.
//
// The window lives in a module of its own (libquelmar_window.so, the only part that links SDL, SDL_mixer
// and libnotify); Run loads it when a window is asked for, so headless runs never load those libraries.
// Its picture is a WindowFrame, painted by the same rasterizer as headless screenshots.

#include <chrono>
#include <optional>
#include <string>

#include "platform/desktop/program/AppHost.h"

namespace desktop {

struct WindowOptions {
  AppHostOptions host;
  std::string scriptPath;  // empty: the user plays
  std::string tracePath;   // empty: no trace
  // Closes the window by itself after that much real time (benchmarks, smoke tests).
  std::optional<double> runForSeconds;
};

class DesktopWindow {
 public:
  // 0 when the user closed the window or the script ended; 1 when the window could not be opened (or its
  // module loaded), the script failed or the window was closed before the script ended; 2 for bad input
  // (the script, the trace file). `error` says why.
  static int Run(const WindowOptions& options, std::string& error);
  // Whether the environment names a display (DISPLAY / WAYLAND_DISPLAY) or an SDL video driver to use
  // (SDL_VIDEODRIVER, such as the dummy one a test runs the window on).
  static bool DisplayAvailable();
  // Where Run looks for the window module: QUELMAR_WINDOW_MODULE, else beside the program.
  static std::string ModulePath();

  // When the program started (its static initialisation, right after exec loaded it): the window's
  // first-frame report counts from here, the loading of the window module included. In the program.
  static std::chrono::steady_clock::time_point ProcessStart();

  // The window itself; defined in the window module.
  static int RunHere(const WindowOptions& options, std::string& error);
};

}  // namespace desktop

// The window's half that stays in the program: finds and loads the window module, and asks the
// environment whether there is a display at all.

#include <dlfcn.h>

#include <cstdlib>

#include "engine/core/ModuleFile.h"
#include "platform/desktop/window/DesktopWindow.h"

namespace desktop {
namespace {

constexpr const char* MODULE_FILE = "libquelmar_window.so";
constexpr const char* ENTRY = "quelmar_window_run";
using Entry = int (*)(const WindowOptions*, std::string*);

const auto g_processStart = std::chrono::steady_clock::now();

}  // namespace

bool DesktopWindow::DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') return true;
  // Only the environment is asked: starting SDL's video here and again for the window would cost the
  // launch tens of milliseconds. A display that is named but unreachable fails the window with SDL's reason.
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::chrono::steady_clock::time_point DesktopWindow::ProcessStart() { return g_processStart; }

std::string DesktopWindow::ModulePath() { return engine::ModuleFile("QUELMAR_WINDOW_MODULE", MODULE_FILE); }

int DesktopWindow::Run(const WindowOptions& options, std::string& error) {
  const std::string path = ModulePath();
  // Kept loaded until the process ends: SDL and the audio driver leave threads and handlers behind.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the window module " + path + ": " + (reason != nullptr ? reason : "unknown reason");
    return 1;
  }
  auto entry = reinterpret_cast<Entry>(dlsym(module, ENTRY));
  if (entry == nullptr) {
    error = "the window module " + path + " has no " + ENTRY;
    return 1;
  }
  return entry(&options, &error);
}

}  // namespace desktop

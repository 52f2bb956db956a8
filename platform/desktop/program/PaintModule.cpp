#include "platform/desktop/program/PaintModule.h"

#include <dlfcn.h>

#include "engine/core/ModuleFile.h"

namespace desktop {
namespace {

constexpr const char* MODULE_FILE = "libquelmar_paint.so";
// Writes the screenshot; 0 on success, else non-zero with the reason in `error`.
using Entry = int (*)(AppHost*, const char* path, std::string* error);

// Kept loaded until the process ends: the fonts and decoded pictures it caches are reused by later shots.
Entry LoadEntry(std::string& error) {
  static Entry entry = nullptr;
  if (entry != nullptr) return entry;
  // The window module names the paint library as a dependency; a screenshot taken in the window uses
  // that copy rather than mapping a second one.
  void* module = dlopen(MODULE_FILE, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  const std::string path = PaintModule::Path();
  if (module == nullptr) {
    dlerror();  // not loaded yet: no error of its own
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (module == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the paint module " + path + ": " + (reason != nullptr ? reason : "unknown reason");
    return nullptr;
  }
  entry = reinterpret_cast<Entry>(dlsym(module, PaintModule::ENTRY));
  if (entry == nullptr) error = "the paint module " + path + " has no " + PaintModule::ENTRY;
  return entry;
}

}  // namespace

std::string PaintModule::Path() { return engine::ModuleFile("QUELMAR_PAINT_MODULE", MODULE_FILE); }

std::string PaintModule::SaveScreenshot(AppHost& host, const std::string& path) {
  std::string error;
  Entry entry = LoadEntry(error);
  if (entry == nullptr) return error;
  if (entry(&host, path.c_str(), &error) != 0 && error.empty()) error = "the paint module wrote no screenshot";
  return error;
}

}  // namespace desktop

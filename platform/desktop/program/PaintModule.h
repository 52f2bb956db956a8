#pragma once
// The painter's half that stays in the program: loads the paint module (the rasterizer with its font and
// picture libraries) the first time a screenshot is taken, so a run without screenshots never maps it.
// The module is QUELMAR_PAINT_MODULE, else libquelmar_paint.so beside the program; once the window module
// has brought it in, that copy is used.

#include <string>

namespace desktop {

class AppHost;

class PaintModule {
 public:
  // The name the module's one entry point is exported under.
  static constexpr const char* ENTRY = "quelmar_paint_screenshot";

  // Paints the current frame into the PNG `path` through the module; returns the reason on failure, empty
  // on success. Named apart from Screenshot::Save: the program exports its symbols, and a loader with the
  // module's own name would catch the module's calls.
  static std::string SaveScreenshot(AppHost& host, const std::string& path);
  static std::string Path();
};

}  // namespace desktop

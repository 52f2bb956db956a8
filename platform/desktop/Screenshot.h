#pragma once
// Headless screenshots: the current frame drawn by the window's renderer into an offscreen surface and
// written as a PNG. The renderer exists only while a screenshot is taken, so a run without screenshots
// never loads a picture or a font.

#include <string>

namespace desktop {

class AppHost;

class Screenshot {
 public:
  // Half the reference canvas: sharp enough to read, a quarter of the memory.
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 1170;

  // Writes `path` (its folder is created); returns the reason on failure, empty on success.
  static std::string Save(AppHost& host, const std::string& path);
};

}  // namespace desktop

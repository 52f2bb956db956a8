#pragma once
// Headless screenshots: the current frame painted by the window's painter into a frame buffer of its own
// and written as a PNG. The painter exists only while a screenshot is taken, so a run without screenshots
// never loads a picture or a font. Part of the paint module: the program reaches Save through PaintModule.

#include <memory>
#include <string>

#include "platform/render/Bitmap.h"
#include "platform/render/ImageCache.h"

namespace desktop {

class AppHost;

class Screenshot {
 public:
  // Half the reference canvas: sharp enough to read, a quarter of the memory.
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 1170;

  // Writes `path` (its folder is created); returns the reason on failure, empty on success.
  static std::string Save(AppHost& host, const std::string& path);
  // The frame, `width` pixels wide. `images`: decoded pictures to draw with (a window's), else its own.
  static render::Bitmap Paint(AppHost& host, int width = WIDTH, std::shared_ptr<render::ImageCache> images = nullptr);
};

}  // namespace desktop

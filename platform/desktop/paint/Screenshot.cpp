#include "platform/desktop/paint/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/ui/UICanvas.h"
#include "engine/ui/UIDrawList.h"
#include "platform/desktop/paint/AssetResolvers.h"
#include "platform/desktop/paint/OverlayPainter.h"
#include "platform/desktop/paint/UiRenderer.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/render/ImageCodec.h"

namespace desktop {
namespace {

// What the pictures of the last screenshots may hold: a busy screen's at 540 pixels wide and more.
constexpr std::size_t SCREENSHOT_PICTURE_BUDGET = 12u << 20;

}  // namespace

render::Bitmap Screenshot::Paint(AppHost& host, int width, std::shared_ptr<render::ImageCache> images) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  // `width` pixels wide and as tall as the screen's shape makes it (HEIGHT on the 1080 x 2340 screen).
  const int height = std::max(1, static_cast<int>(std::lround(width * canvas.height / canvas.width)));
  render::Bitmap frame(width, height);
  UiRenderer painter(frame, AssetResolvers::Sprites(), AssetResolvers::Fonts(), std::move(images));
  painter.DrawScene(engine::UIDrawList::Collect(host.Engine().Scenes()), canvas.width, canvas.height);
  OverlayPainter::Paint(painter, host.Native(), canvas);
  return frame;
}

std::string Screenshot::Save(AppHost& host, const std::string& path) {
  std::error_code error;
  auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return "cannot create the folder of '" + path + "': " + error.message();
  // Screenshots share their pictures, so the next one decodes only what is new on screen.
  static const auto pictures = std::make_shared<render::ImageCache>(SCREENSHOT_PICTURE_BUDGET, false, std::uint64_t{0});
  return render::ImageCodec::WritePng(path, Paint(host, WIDTH, pictures));
}

}  // namespace desktop

// The paint module's one entry point (PaintModule loads it): C linkage, so the program finds it by name.
extern "C" int quelmar_paint_screenshot(desktop::AppHost* host, const char* path, std::string* error) {
  *error = desktop::Screenshot::Save(*host, path);
  return error->empty() ? 0 : 1;
}

/*
 * Draws the host's current scene, with the native overlay on top, into an offscreen surface and
 * writes it as a PNG. Surface, software renderer and painter are made for a single call and
 * released in reverse order. Each failing step returns its reason at once, and an empty string
 * means the file was written.
 */
#include "platform/desktop/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/ui/UICanvas.h"
#include "engine/ui/UIDrawList.h"
#include "platform/desktop/AppHost.h"
#include "platform/desktop/AssetResolvers.h"
#include "platform/desktop/OverlayPainter.h"
#include "platform/desktop/UiRenderer.h"

namespace desktop {

std::string Screenshot::Save(AppHost& host, const std::string& path) {
  std::error_code error;
  auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return "cannot create the folder of '" + path + "': " + error.message();

  engine::Rect canvas = engine::UICanvas::CanvasRect();
  // WIDTH pixels wide and as tall as the screen's shape makes it (HEIGHT on the 1080 x 2340 screen).
  const int height = static_cast<int>(std::lround(WIDTH * canvas.height / canvas.width));
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, WIDTH, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surface) return std::string("cannot make the screenshot surface: ") + SDL_GetError();
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                           SDL_DestroyRenderer);
  if (!renderer) return std::string("cannot make the screenshot renderer: ") + SDL_GetError();

  // Drawing keeps to canvas units while SDL scales the result to the surface: a 1080 wide canvas
  // lands on 540 pixels.
  SDL_RenderSetLogicalSize(renderer.get(), static_cast<int>(canvas.width), static_cast<int>(canvas.height));
  {
    // The inner scope destroys the painter, and with it its textures, while the renderer they
    // belong to still exists.
    UiRenderer painter(renderer.get(), AssetResolvers::Sprites(), AssetResolvers::Fonts());
    painter.DrawScene(engine::UIDrawList::Collect(host.Engine().Scenes()), canvas.width, canvas.height);
    OverlayPainter::Paint(painter, host.Native(), canvas);
  }
  // SDL may queue draw calls; presenting flushes them into the surface before it is saved.
  SDL_RenderPresent(renderer.get());
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    return "cannot write '" + path + "': " + IMG_GetError();
  }
  return "";
}

}  // namespace desktop

/*
 * Converts a canvas to bytes, wraps them in an SDL surface without copying and hands that to
 * SDL_image. Failures at either step become exceptions.
 */
#include "tools/assetgen/drawing/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace content::generator {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The surface borrows the bytes, so the vector must outlive it and must not be resized meanwhile.
// Callers declare the vector first, so it is destroyed after the surface.
SurfacePtr WrapPixels(std::vector<std::uint8_t>& bytes, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) throw std::runtime_error(std::string("cannot create a surface: ") + SDL_GetError());
  return SurfacePtr(surface);
}

}  // namespace

void SavePng(const Canvas& canvas, const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes = canvas.ToRgba8();
  SurfacePtr surface = WrapPixels(bytes, canvas.Width(), canvas.Height());
  // SDL_image returns 0 on success.
  if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
    throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
  }
}

void SaveJpeg(const Canvas& canvas, const std::filesystem::path& path, int quality) {
  Canvas flat(canvas.Width(), canvas.Height(), BLACK);
  // Blending onto the black canvas turns translucent pixels into darker opaque ones, so the bytes
  // written carry an alpha of 255.
  flat.Draw(canvas, 0.0f, 0.0f);
  std::vector<std::uint8_t> bytes = flat.ToRgba8();
  SurfacePtr surface = WrapPixels(bytes, flat.Width(), flat.Height());
  if (IMG_SaveJPG(surface.get(), path.string().c_str(), quality) != 0) {
    throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
  }
}

}  // namespace content::generator

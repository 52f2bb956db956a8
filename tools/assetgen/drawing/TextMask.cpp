/*
 * Renders text under a process-wide lock and copies the alpha of the result into a canvas, pixel
 * by pixel. Each SDL object is released as soon as the next step no longer needs it, so the early
 * nullopt returns leave none behind.
 */
#include "tools/assetgen/drawing/TextMask.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <mutex>

namespace content::generator {

namespace {

// The font library is shared by the whole process and not safe to use from two threads at once.
std::mutex& FontLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

std::optional<Canvas> RenderTextMask(const std::filesystem::path& font, const std::string& text, int pointSize,
                                     int outline) {
  std::lock_guard guard(FontLock());
  // The library is started on first use and left running for later calls.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return std::nullopt;
  TTF_Font* face = TTF_OpenFont(font.string().c_str(), pointSize);
  if (face == nullptr) return std::nullopt;
  TTF_SetFontOutline(face, outline);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(face);
  if (rendered == nullptr) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) return std::nullopt;
  Canvas mask(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, which may exceed width times 4. RGBA32 fixes the byte order, so
    // alpha is byte 3 on any platform.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const float alpha = static_cast<float>(row[x * 4 + 3]) / 255.0f;
      if (alpha > 0.0f) mask.SetPixel(x, y, WHITE.WithAlpha(alpha));
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return mask;
}

}  // namespace content::generator

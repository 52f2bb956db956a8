#pragma once
// Text turned into a coverage mask (white with the glyphs' alpha), for title art. The glyphs come from
// a font file through SDL_ttf; everything else about the look (fill, outline) is drawn by the canvas.

#include <filesystem>
#include <optional>
#include <string>

#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

// None when the font cannot be opened or the text not rendered. `outline` > 0 renders the glyphs
// grown by that many pixels, for an outline drawn beneath the plain text.
std::optional<Canvas> RenderTextMask(const std::filesystem::path& font, const std::string& text, int pointSize,
                                     int outline = 0);

}  // namespace content::generator

#pragma once
// Text into bitmaps with FreeType, shaped by HarfBuzz (so Devanagari conjuncts and vowel signs come out
// right): lines wrapped at spaces to a width, each aligned left, centred or right within the block, and
// an optional outline of its own colour drawn round the letters. Faces are opened once per file and size.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Bitmap.h"

namespace render {

struct TextStyle {
  std::string fontFile;
  int pixelSize = 32;
  std::string script;  // ISO 15924 code, e.g. "Deva"; empty: guessed from the text
  int alignment = 1;   // 0 left, 1 centre, 2 right
  Rgba color{1, 1, 1, 1};
  int outlinePixels = 0;
  Rgba outlineColor{0, 0, 0, 1};
};

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // Whether the font file opens (a missing one is reported once by the caller).
  bool CanOpen(const std::string& fontFile, int pixelSize);
  // The text, wrapped to `wrapWidth` pixels (the outline adds its width on each side), in its colours.
  // Empty when the font does not open.
  Bitmap Render(const std::string& text, const TextStyle& style, int wrapWidth);

 private:
  struct Face;
  Face* OpenFace(const std::string& file, int pixelSize);

  void* _library = nullptr;  // FT_Library
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> _faces;
};

}  // namespace render

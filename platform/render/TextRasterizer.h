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

// The size text takes when rendered, in pixels, outline included.
struct TextExtent {
  int width = 0;
  int height = 0;
  int lines = 0;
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
  // What Render would make of the text, without drawing it; all zero when the font does not open.
  TextExtent Measure(const std::string& text, const TextStyle& style, int wrapWidth);
  // The largest pixel size from style.pixelSize down to minPixelSize at which the text fits a box of
  // boxWidth x boxHeight pixels: no line wider than the box (the outline aside), and one line or all its
  // lines within the height. minPixelSize when none fits; style.pixelSize when minPixelSize is not smaller.
  int FitPixelSize(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight, int minPixelSize);
  // Whether the text fits such a box at style.pixelSize.
  bool Fits(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight);

 private:
  struct Face;
  Face* OpenFace(const std::string& file, int pixelSize);
  // The bytes of a font file, read once; null when it cannot be read.
  std::shared_ptr<const std::vector<unsigned char>> FontFile(const std::string& file);

  void* _library = nullptr;  // FT_Library
  std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> _files;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> _faces;
};

}  // namespace render

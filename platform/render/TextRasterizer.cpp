/*
 * Turns a string into RGBA pixels in stages: open the font at a size, wrap the text by its shaped
 * width, shape each line into positioned glyphs, stamp their coverage into 8-bit masks, then
 * colour the masks. Measure stops after the shaping and gives the size Render would use; Fits and
 * FitPixelSize are built on it. All of them share one cache of open faces, filled on first use and
 * emptied before the FreeType library closes. A font that does not open is a null face, which
 * Measure and Render turn into an empty result.
 */
#include "platform/render/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace render {

// One font file at one pixel size, with the HarfBuzz font and the stroker that go with it. The
// destructor's body runs before the members are destroyed, so the face is released while the
// file's bytes still exist.
struct TextRasterizer::Face {
  // The font file's bytes, shared by every size of it; they must outlive the face.
  std::shared_ptr<const std::vector<unsigned char>> file;
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  FT_Stroker stroker = nullptr;
  // Radius last given to the stroker, in pixels. -1 equals no outline width, so the first outlined
  // Render sets it.
  int strokerRadius = -1;
  ~Face() {
    if (stroker != nullptr) FT_Stroker_Done(stroker);
    if (font != nullptr) hb_font_destroy(font);
    if (face != nullptr) FT_Done_Face(face);
  }
};

namespace {

struct ShapedGlyph {
  unsigned index;
  float x;  // pen position plus offset, pixels from the line's start
  float y;  // offset up from the baseline
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;
  float width = 0;
};

// Lays out one line without wrapping. HarfBuzz reports positions in 1/64 pixel, so an advance of
// 832 moves the pen 13 pixels; the pen's final place is the line's width. Empty text gives no
// glyphs and width 0.
ShapedLine Shape(hb_font_t* font, const std::string& text, const std::string& script) {
  ShapedLine line;
  if (text.empty()) return line;
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  // The guess fills in script, direction and language from the text. It has to come before the
  // style's script, which then replaces the guessed one.
  hb_buffer_guess_segment_properties(buffer);
  if (!script.empty())
    hb_buffer_set_script(buffer, hb_script_from_string(script.c_str(), static_cast<int>(script.size())));
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
  float pen = 0;
  line.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // After hb_shape, `codepoint` holds a glyph index of the font, no longer a Unicode character.
    // The offset shifts this glyph alone and is not carried into the pen.
    line.glyphs.push_back({info[i].codepoint, pen + position[i].x_offset / 64.0f, position[i].y_offset / 64.0f});
    pen += position[i].x_advance / 64.0f;
  }
  line.width = pen;
  hb_buffer_destroy(buffer);
  return line;
}

// Greedy wrapping at spaces; explicit line breaks always break. A word longer than the width stands alone.
std::vector<std::string> Wrap(hb_font_t* font, const std::string& text, const std::string& script, int width) {
  // Always returns at least one line: the loop runs while start <= size, so empty text gives one
  // empty line and "a\n" gives "a" and "". Fits relies on this to read a count of 0 as a font that
  // did not open.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    std::string current;
    std::size_t position = 0;
    while (position <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', position);
      if (space == std::string::npos) space = paragraph.size();
      const std::string word = paragraph.substr(position, space - position);
      const std::string candidate = current.empty() ? word : current + " " + word;
      // The whole candidate is shaped again for each word, because joining and kerning make a
      // line's width differ from the sum of its words. With `current` empty the word is taken
      // whatever its width, so an overlong word cannot loop or leave an empty line before it.
      if (!current.empty() && Shape(font, candidate, script).width > static_cast<float>(width)) {
        lines.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
      position = space + 1;
    }
    lines.push_back(current);
    start = end + 1;
  }
  return lines;
}

// Adds a glyph's coverage into an 8-bit mask, brightest wins.
void Stamp(std::vector<std::uint8_t>& mask, int maskWidth, int maskHeight, const FT_Bitmap& bitmap, int left, int top) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= maskHeight) continue;
    // The cast keeps the product signed: `row` is unsigned, and a FreeType pitch can be negative.
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = left + static_cast<int>(column);
      if (x < 0 || x >= maskWidth) continue;
      std::uint8_t& target = mask[static_cast<std::size_t>(y) * maskWidth + x];
      // Taking the maximum instead of a sum keeps overlapping glyphs within 8 bits: coverage 200
      // over 100 stays 200.
      target = std::max<std::uint8_t>(target, source[column]);
    }
  }
}

// Draws a glyph (stroked when `stroker` is given) into the mask at the pen position.
void RenderGlyph(FT_Face face, FT_Stroker stroker, unsigned index, float penX, int baseline,
                 std::vector<std::uint8_t>& mask, int maskWidth, int maskHeight) {
  // NO_BITMAP skips a font's embedded bitmaps, which could not be stroked. A glyph that fails to
  // load is left out and the rest of the line is still drawn.
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
  FT_Glyph glyph = nullptr;
  // This takes a copy out of the face's glyph slot, owned here, so stroking it does not touch the
  // face.
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return;
  if (stroker != nullptr && glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Glyph_Stroke(&glyph, stroker, 1);
  // The pen is split into whole pixels, used to place the bitmap, and a remainder in 1/64 pixel,
  // used to rasterize it: 10.25 becomes 10 and 16. Floor keeps the remainder from going negative
  // left of zero: -0.5 becomes -1 and 32.
  const float whole = std::floor(penX);
  FT_Vector origin{static_cast<FT_Pos>(std::lround((penX - whole) * 64.0f)), 0};
  // On success the last argument frees the outline glyph and puts the bitmap glyph in its place;
  // on failure the outline stays. Either way `glyph` is the one thing left to release below.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1) == 0) {
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    Stamp(mask, maskWidth, maskHeight, bitmapGlyph->bitmap, static_cast<int>(whole) + bitmapGlyph->left,
          baseline - bitmapGlyph->top);
  }
  FT_Done_Glyph(glyph);
}

// Clamps before scaling, so a colour outside 0..1 cannot wrap round in the byte; 0.5 gives 128.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// If FreeType does not start, _library stays null and OpenFace returns null for any font.
TextRasterizer::TextRasterizer() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) _library = library;
}

TextRasterizer::~TextRasterizer() {
  // The faces go first: FT_Done_FreeType also destroys the faces still open in the library, and
  // ~Face would then release them a second time.
  _faces.clear();
  if (_library != nullptr) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

std::shared_ptr<const std::vector<unsigned char>> TextRasterizer::FontFile(const std::string& file) {
  if (auto it = _files.find(file); it != _files.end()) return it->second;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>());
  // Only a whole file is kept; one missing or empty now may be there later.
  if (in.bad() || bytes->empty()) return nullptr;
  _files.emplace(file, bytes);
  return bytes;
}

// The cache owns the returned face, and entries are not removed before the destructor, so the
// pointer holds as long as the rasterizer. A failed open is stored as null too: the same file and
// size then return null at once, while another size goes to the file again.
TextRasterizer::Face* TextRasterizer::OpenFace(const std::string& file, int pixelSize) {
  auto key = std::make_pair(file, pixelSize);
  if (auto it = _faces.find(key); it != _faces.end()) return it->second.get();
  std::unique_ptr<Face> face;
  FT_Face ftFace = nullptr;
  // Each size is a face of its own (a label that shrinks to fit tries several), but the file is read
  // once: opened by path, every face would map or read the whole file again.
  std::shared_ptr<const std::vector<unsigned char>> bytes = FontFile(file);
  if (_library != nullptr && bytes && !bytes->empty() &&
      FT_New_Memory_Face(static_cast<FT_Library>(_library), bytes->data(), static_cast<FT_Long>(bytes->size()), 0,
                         &ftFace) == 0) {
    // A width of 0 means the same as the height. On failure no Face owns ftFace yet, so it is
    // released by hand.
    if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
      face = std::make_unique<Face>();
      // Moving the shared pointer leaves the bytes where they are, so the address FreeType was
      // given stays valid.
      face->file = std::move(bytes);
      face->face = ftFace;
      // Created after the size is set, because HarfBuzz takes its scale from the face's current
      // size. The font holds its own reference to the face, which ~Face gives back separately.
      face->font = hb_ft_font_create_referenced(ftFace);
    } else {
      FT_Done_Face(ftFace);
    }
  }
  Face* result = face.get();
  _faces.emplace(key, std::move(face));
  return result;
}

bool TextRasterizer::CanOpen(const std::string& fontFile, int pixelSize) {
  return OpenFace(fontFile, pixelSize) != nullptr;
}

// Wraps and shapes as Render does, so the size arithmetic in the two must change together.
TextExtent TextRasterizer::Measure(const std::string& text, const TextStyle& style, int wrapWidth) {
  Face* face = OpenFace(style.fontFile, style.pixelSize);
  if (face == nullptr) return {};
  const FT_Size_Metrics& metrics = face->face->size->metrics;
  // FreeType's metrics are in 1/64 pixel and the descender is normally negative, so ceil and floor
  // both round away from the baseline: 1900 gives 30, -500 gives -8.
  const int ascent = static_cast<int>(std::ceil(metrics.ascender / 64.0));
  const int descent = static_cast<int>(std::floor(metrics.descender / 64.0));
  const int lineSkip = std::max(1, static_cast<int>(std::ceil(metrics.height / 64.0)));
  const int outline = std::max(0, style.outlinePixels);
  float widest = 0;
  int count = 0;
  for (const std::string& line : Wrap(face->font, text, style.script, std::max(1, wrapWidth))) {
    widest = std::max(widest, Shape(face->font, line, style.script).width);
    ++count;
  }
  const int blockWidth = std::max(1, static_cast<int>(std::ceil(widest)));
  // The last line takes its own height instead of a full skip. With ascent 30, descent -8 and skip
  // 38, three lines take 2 * 38 + 38 = 114 pixels, or 118 with an outline of 2.
  const int blockHeight = std::max(1, (count - 1) * lineSkip + ascent - descent);
  return {blockWidth + 2 * outline, blockHeight + 2 * outline, count};
}

// The outline comes off the box before wrapping: a box of 200 with an outline of 3 wraps at 194.
// Wrapping leaves an overlong word whole, so the width is still compared afterwards. A single line
// is not held to the height.
bool TextRasterizer::Fits(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight) {
  const int outline = std::max(0, style.outlinePixels);
  const int wrap = std::max(1, boxWidth - 2 * outline);
  const TextExtent extent = Measure(text, style, wrap);
  if (extent.lines == 0) return false;
  return extent.width - 2 * outline <= wrap && (extent.lines == 1 || extent.height <= boxHeight);
}

int TextRasterizer::FitPixelSize(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight,
                                 int minPixelSize) {
  TextStyle trial = style;
  // Tries sizes one by one; minPixelSize itself is not tested, merely returned when nothing larger
  // fits. The outline is scaled from the original style each time, so rounding does not build up:
  // 4 at size 32 becomes 2 at size 20. That outline is not returned, so the fit holds for a caller
  // who scales its own the same way.
  for (int size = style.pixelSize; size > minPixelSize; --size) {
    trial.pixelSize = size;
    // The outline is a share of the size; it shrinks with it.
    trial.outlinePixels = style.pixelSize > 0 ? style.outlinePixels * size / style.pixelSize : 0;
    if (Fits(text, trial, boxWidth, boxHeight)) return size;
  }
  return std::min(style.pixelSize, std::max(1, minPixelSize));
}

// Draws in two passes: coverage into masks first, colour afterwards. The shaped lines are kept
// because alignment needs the widest one before any glyph is placed.
Bitmap TextRasterizer::Render(const std::string& text, const TextStyle& style, int wrapWidth) {
  Face* face = OpenFace(style.fontFile, style.pixelSize);
  if (face == nullptr) return {};
  const FT_Size_Metrics& metrics = face->face->size->metrics;
  const int ascent = static_cast<int>(std::ceil(metrics.ascender / 64.0));
  const int descent = static_cast<int>(std::floor(metrics.descender / 64.0));
  const int lineSkip = std::max(1, static_cast<int>(std::ceil(metrics.height / 64.0)));
  const int outline = std::max(0, style.outlinePixels);

  std::vector<ShapedLine> lines;
  for (const std::string& line : Wrap(face->font, text, style.script, std::max(1, wrapWidth))) {
    lines.push_back(Shape(face->font, line, style.script));
  }
  float widest = 0;
  for (const ShapedLine& line : lines) widest = std::max(widest, line.width);
  const int blockWidth = std::max(1, static_cast<int>(std::ceil(widest)));
  const int lineHeight = ascent - descent;
  const int blockHeight = std::max(1, static_cast<int>(lines.size() - 1) * lineSkip + lineHeight);
  const int width = blockWidth + 2 * outline;
  const int height = blockHeight + 2 * outline;

  std::vector<std::uint8_t> faceMask(static_cast<std::size_t>(width) * height, 0);
  std::vector<std::uint8_t> outlineMask;
  if (outline > 0) {
    outlineMask.assign(faceMask.size(), 0);
    // Made on the first outlined Render and kept with the face. If it cannot be made, the text is
    // drawn without an outline but keeps the margin for it.
    if (face->stroker == nullptr) FT_Stroker_New(static_cast<FT_Library>(_library), &face->stroker);
    // Styles with different outlines can share this face, so the radius is set again when it
    // changes. It is in 1/64 pixel and reaches that far to each side of the letter's edge: 3
    // pixels is 192, matching the margin round the block.
    if (face->stroker != nullptr && face->strokerRadius != outline) {
      FT_Stroker_Set(face->stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      face->strokerRadius = outline;
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ShapedLine& line = lines[i];
    const float spare = static_cast<float>(blockWidth) - line.width;
    // Alignments other than 0 and 2 are centred, with the start floored to a whole pixel: 36.5
    // spare pixels give 18.
    const float start = static_cast<float>(outline) + (style.alignment == 0   ? 0.0f
                                                       : style.alignment == 2 ? spare
                                                                              : std::floor(spare / 2));
    // Rows count down from the top. With outline 2, skip 38 and ascent 30, the third line's
    // baseline is 2 + 76 + 30 = 108.
    const int baseline = outline + static_cast<int>(i) * lineSkip + ascent;
    for (const ShapedGlyph& glyph : line.glyphs) {
      // Glyph offsets point up while mask rows go down, hence the subtraction.
      const int glyphBaseline = baseline - static_cast<int>(std::lround(glyph.y));
      RenderGlyph(face->face, nullptr, glyph.index, start + glyph.x, glyphBaseline, faceMask, width, height);
      // The same pen and baseline as the face, so the two masks line up. The stroke also covers
      // the inside of the letter's edge, where the face is laid over it.
      if (outline > 0 && face->stroker != nullptr) {
        RenderGlyph(face->face, face->stroker, glyph.index, start + glyph.x, glyphBaseline, outlineMask, width, height);
      }
    }
  }

  // The face over its outline, each in its colour.
  Bitmap bitmap(width, height);
  const float fr = Channel(style.color.r), fg = Channel(style.color.g), fb = Channel(style.color.b);
  const float fa = std::clamp(style.color.a, 0.0f, 1.0f);
  // `or` is an operator in C++ and cannot be a variable's name, hence `orr`.
  const float orr = Channel(style.outlineColor.r), og = Channel(style.outlineColor.g),
              ob = Channel(style.outlineColor.b);
  const float oa = std::clamp(style.outlineColor.a, 0.0f, 1.0f);
  for (std::size_t i = 0; i < faceMask.size(); ++i) {
    const float f = faceMask[i] / 255.0f * fa;
    const float o = outline > 0 ? outlineMask[i] / 255.0f * oa : 0.0f;
    if (f <= 0.0f && o <= 0.0f) continue;
    // The outline shows through where the face leaves room, and colours are stored multiplied by
    // alpha. A white face at f = 0.5 over a black outline at o = 1 gives colour 128 and alpha 255.
    const float keep = 1.0f - f;
    std::uint8_t* pixel = bitmap.pixels.data() + i * 4;
    pixel[0] = static_cast<std::uint8_t>(std::lround(fr * f + orr * o * keep));
    pixel[1] = static_cast<std::uint8_t>(std::lround(fg * f + og * o * keep));
    pixel[2] = static_cast<std::uint8_t>(std::lround(fb * f + ob * o * keep));
    pixel[3] = static_cast<std::uint8_t>(std::lround(255.0f * (f + o * keep)));
  }
  return bitmap;
}

}  // namespace render

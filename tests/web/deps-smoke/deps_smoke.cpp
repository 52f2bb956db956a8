// Checks the web build's font and picture libraries inside WebAssembly: HarfBuzz shapes Vietnamese with
// our font through FreeType, FreeType draws it, libpng writes and reads the picture back, libjpeg encodes
// and decodes it, and each library reports its version (./run compares them with the prefix's list).
//
//   deps_smoke FONT OUT_DIR      writes OUT_DIR/deps-smoke.png and OUT_DIR/deps-smoke.jpg

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Check raises one of these two for every result, and main prints both at the end and turns failed
// into the exit code.
int passed = 0;
int failed = 0;

// Records one result and carries on, so a failed check does not stop the later ones. The detail
// follows the name after a colon, and an empty detail drops the colon too.
void Check(bool ok, const std::string& what, const std::string& detail = "") {
  std::printf("%s %s%s%s\n", ok ? "ok    " : "FAILED", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  (ok ? passed : failed)++;
}

// An 8-bit picture stored row by row with no padding, so pixel (x, y) sits at y * width + x. In
// Draw's output 0 is blank and higher values are more ink. The readers return it with no pixels to
// signal failure.
struct Gray {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The two vectors run in parallel: positions[i] belongs to glyphs[i].
struct Shaped {
  std::vector<unsigned> glyphs;
  std::vector<hb_glyph_position_t> positions;
};

Shaped Shape(hb_font_t* font, const std::string& text) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  // Sets script, direction and language from the text itself; hb_shape needs a direction before it
  // can run.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
  Shaped shaped;
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, codepoint holds a glyph index of the font, no longer a Unicode character.
    // That is why main can look for 0 and Draw can hand it to FT_Load_Glyph.
    shaped.glyphs.push_back(info[i].codepoint);
    shaped.positions.push_back(position[i]);
  }
  // The info and position arrays belong to the buffer, so they are copied out before it goes.
  hb_buffer_destroy(buffer);
  return shaped;
}

// Draws the shaped glyphs on one line, the baseline at `baseline` rows from the top.
Gray Draw(FT_Face face, const Shaped& shaped, int width, int height, int baseline) {
  Gray canvas{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
  // Pen positions are in 1/64 pixel, so this leaves a margin of 8 pixels on the left. The pen
  // keeps its fractions and is cut to whole pixels only when a glyph is placed, so rounding does
  // not add up along the line.
  long penX = 8 * 64;
  for (std::size_t i = 0; i < shaped.glyphs.size(); ++i) {
    const hb_glyph_position_t& position = shaped.positions[i];
    if (FT_Load_Glyph(face, shaped.glyphs[i], FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const int left = static_cast<int>((penX + position.x_offset) / 64) + slot->bitmap_left;
    // FreeType and HarfBuzz measure upwards while rows count downwards, hence the subtractions.
    // With the baseline at 64, no offset and a bitmap_top of 30, the glyph starts at row 34.
    const int top = baseline - static_cast<int>(position.y_offset / 64) - slot->bitmap_top;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
      for (unsigned column = 0; column < slot->bitmap.width; ++column) {
        const int x = left + static_cast<int>(column);
        const int y = top + static_cast<int>(row);
        // Parts of a glyph outside the canvas are clipped, so a line too long for the width loses
        // its end instead of writing out of bounds.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        std::uint8_t& pixel = canvas.pixels[static_cast<std::size_t>(y * width + x)];
        // Keeps the stronger ink where glyph boxes overlap, so the blank corner of one box cannot
        // erase its neighbour.
        pixel = std::max(pixel, slot->bitmap.buffer[row * static_cast<unsigned>(slot->bitmap.pitch) + column]);
      }
    }
    penX += position.x_advance;
  }
  return canvas;
}

// Counts the rows in [fromRow, toRow) holding at least one pixel above 128, so faint antialiased
// edges do not count. The range is clamped to the canvas, and an empty one gives 0.
int InkRows(const Gray& canvas, int fromRow, int toRow) {
  int rows = 0;
  for (int y = std::max(fromRow, 0); y < std::min(toRow, canvas.height); ++y) {
    const auto* line = &canvas.pixels[static_cast<std::size_t>(y * canvas.width)];
    if (std::any_of(line, line + canvas.width, [](std::uint8_t v) { return v > 128; })) ++rows;
  }
  return rows;
}

bool WritePng(const Gray& canvas, const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width);
  image.height = static_cast<png_uint_32>(canvas.height);
  image.format = PNG_FORMAT_GRAY;
  // The first 0 asks for no conversion to 8 bits, and the second, the row stride, means tightly
  // packed rows, which is how Gray stores them.
  return png_image_write_to_file(&image, path.c_str(), 0, canvas.pixels.data(), 0, nullptr) != 0;
}

Gray ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Gray result;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return result;
  // The begin call filled in the file's own format. Asking for gray has to come before
  // PNG_IMAGE_SIZE, which works out the buffer size from the format.
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // Decoding goes into a local buffer, so when it fails midway the caller gets an empty Gray and
  // not half a picture.
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return result;
  return Gray{static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels)};
}

std::vector<std::uint8_t> EncodeJpeg(const Gray& canvas) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // The error manager must be in place before jpeg_create_compress, which already reports its
  // errors through it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0, libjpeg allocates the output itself and grows it as needed;
  // the caller must release it with free.
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(canvas.width);
  info.image_height = static_cast<JDIMENSION>(canvas.height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&canvas.pixels[static_cast<std::size_t>(info.next_scanline * canvas.width)]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // bytes and size are final only after jpeg_finish_compress, so the copy waits until then.
  std::vector<std::uint8_t> result(bytes, bytes + size);
  jpeg_destroy_compress(&info);
  std::free(bytes);
  return result;
}

// libjpeg's errors unwind with longjmp, as in the rasterizer; in wasm that rests on emscripten's setjmp.
struct JpegError {
  // Must stay the first member: OnJpegError gets a pointer to the manager and casts it to the
  // whole JpegError.
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

// libjpeg does not expect error_exit to return, so this jumps back to the setjmp in DecodeJpeg,
// which must still be running.
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Empty when the bytes are not a JPEG it can read.
Gray DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  // Comes after jpeg_std_error, which fills in every handler and would overwrite this one.
  error.manager.error_exit = OnJpegError;
  jpeg_create_decompress(&info);
  Gray result;
  // Reached a second time, with a nonzero value, when a later libjpeg call fails. It stands before
  // jpeg_mem_src because that call can already raise an error, for instance on empty input.
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return Gray{};
  }
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    // jpeg_read_header picks a default output colour space, so the choice of gray goes after it,
    // and before jpeg_start_decompress, which fixes the output size. One byte per pixel then makes
    // output_width the row length.
    info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    result.width = static_cast<int>(info.output_width);
    result.height = static_cast<int>(info.output_height);
    result.pixels.resize(static_cast<std::size_t>(result.width * result.height));
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = &result.pixels[static_cast<std::size_t>(info.output_scanline * info.output_width)];
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return result;
}

// A file that cannot be opened gives the same empty result as an empty file.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    std::uint8_t chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
  }
  return bytes;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose runs even after a short write, and its result counts because buffered data may fail
  // only when it is flushed.
  return std::fclose(file) == 0 && whole;
}

double MeanDifference(const Gray& a, const Gray& b) {
  // 255 is the largest difference two 8-bit pixels can have, so an empty or mismatched picture
  // fails the 4.0 limit in main. Only pixel counts are compared here, not width against height.
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 255.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
  return sum / static_cast<double>(a.pixels.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: deps_smoke FONT OUT_DIR\n");
    return 2;
  }
  const std::string fontFile = argv[1];
  const std::string outDir = argv[2];

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, 48) != 0) {
    std::fprintf(stderr, "deps_smoke: FreeType cannot open %s\n", fontFile.c_str());
    return 1;
  }
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(library, &major, &minor, &patch);
  std::printf("version freetype %d.%d.%d\n", major, minor, patch);
  std::printf("version harfbuzz %s\n", hb_version_string());
  std::printf("version libpng %s\n", png_get_libpng_ver(nullptr));
  std::printf("version zlib %s\n", zlibVersion());
  // The number packs three parts in decimal: 5006007 would print as 5.6.7. It is a macro from the
  // header, while the other libraries are asked at run time.
  std::printf("version libjpeg-turbo %d.%d.%d\n", LIBJPEG_TURBO_VERSION_NUMBER / 1000000,
              LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000, LIBJPEG_TURBO_VERSION_NUMBER % 1000);

  // Created after FT_Set_Pixel_Sizes because the font takes its scale from the face's current
  // size. It holds its own reference to the face.
  hb_font_t* font = hb_ft_font_create_referenced(face);

  // Precomposed letters all have glyphs in the font: none may fall back to .notdef (glyph 0).
  const std::string sentence = "Tiếng Việt: Súng điện, Đồng hồ bom, Tông đơ";
  const Shaped shaped = Shape(font, sentence);
  const std::vector<unsigned>& glyphs = shaped.glyphs;
  const bool noNotdef = std::none_of(glyphs.begin(), glyphs.end(), [](unsigned g) { return g == 0; });
  // The empty test is needed because none_of is true for an empty list.
  Check(!glyphs.empty() && noNotdef, "HarfBuzz shapes Vietnamese with no missing glyph",
        std::to_string(glyphs.size()) + " glyphs");

  // A letter with two marks typed as base + marks comes out as the font's single precomposed glyph.
  const Shaped composed = Shape(font, "Việt");
  // Six code points go in and four glyphs must come out. The last escape ends at t only because t
  // is no hex digit; a letter from a to f there would be read as part of it.
  const Shaped decomposed = Shape(font, "Vie\xcc\xa3\xcc\x82t");  // e, combining dot below, combining circumflex
  Check(composed.glyphs.size() == 4 && decomposed.glyphs == composed.glyphs,
        "HarfBuzz composes e + dot below + circumflex",
        std::to_string(decomposed.glyphs.size()) + " glyphs for 4 letters");

  // FreeType draws it: ink above the x-height (tone marks, capitals), the whole x-height inked, and ink
  // below the baseline (the dot under ệ, the comma).
  const int width = 1100, height = 96, baseline = 64;
  const Gray canvas = Draw(face, shaped, width, height, baseline);
  // Takes half the em as the x-height: 48 / 2 = 24 rows. The check below then wants ink somewhere
  // in rows 0 to 35 and 66 to 95, and in each of rows 40 to 63.
  const int xHeight = static_cast<int>(face->size->metrics.y_ppem) / 2;
  Check(InkRows(canvas, 0, baseline - xHeight - 4) > 0 && InkRows(canvas, baseline + 2, height) > 0 &&
            InkRows(canvas, baseline - xHeight, baseline) == xHeight,
        "FreeType draws the letters and their marks above and below");
  // This word has no comma or descending letter, so ink below row 66 can only come from the dot,
  // which the whole sentence could not show.
  Check(InkRows(Draw(face, composed, 200, height, baseline), baseline + 2, height) > 0,
        "the dot under ệ lies below the baseline");

  const std::string pngPath = outDir + "/deps-smoke.png";
  const bool written = WritePng(canvas, pngPath);
  const Gray back = ReadPng(pngPath);
  // PNG is lossless, so the pixels must match exactly; the JPEG checks allow a mean difference
  // instead.
  Check(written && back.width == width && back.height == height && back.pixels == canvas.pixels,
        "libpng writes the picture and reads back the same pixels", pngPath);

  const std::vector<std::uint8_t> jpeg = EncodeJpeg(canvas);
  const Gray decoded = DecodeJpeg(jpeg);
  const double difference = MeanDifference(canvas, decoded);
  Check(decoded.width == width && decoded.height == height && difference < 4.0,
        "libjpeg encodes and decodes the picture", "mean difference " + std::to_string(difference));
  const std::string jpegPath = outDir + "/deps-smoke.jpg";
  // The write stands first so that the file is complete before it is read. If reading fails, the
  // empty bytes decode to an empty picture and the difference becomes 255.
  Check(WriteFile(jpegPath, jpeg) && MeanDifference(DecodeJpeg(ReadFile(jpegPath)), canvas) < 4.0,
        "libjpeg decodes the file it wrote");

  // Bad input fails cleanly and the program goes on: a PNG cut in half, and a PNG handed to libjpeg.
  std::vector<std::uint8_t> png = ReadFile(pngPath);
  png.resize(png.size() / 2);
  const std::string cutPath = outDir + "/deps-smoke-cut.png";
  Check(WriteFile(cutPath, png) && ReadPng(cutPath).pixels.empty(), "libpng refuses a file cut short");
  // The halved data still starts with the PNG signature, so libjpeg fails at the header and
  // returns through the longjmp path.
  Check(DecodeJpeg(png).pixels.empty(), "libjpeg refuses a file that is no JPEG");

  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  std::printf("deps-smoke: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

#include "platform/render/ImageCodec.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <fcntl.h>
#include <jerror.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace render {
namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path, std::string& error) {
  std::error_code code;
  if (std::filesystem::is_directory(path, code)) {
    error = "it is a directory";
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open it";
    return {};
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) error = "the file is empty";
  return bytes;
}

// The largest picture file read, a side (PNG and JPEG alike).
constexpr unsigned MAX_FILE_SIDE = 16384;

// A hair below whole pixels is rounding, not a pixel more.
int Scaled(int size, float scale) {
  return std::max(1, static_cast<int>(std::ceil(static_cast<double>(size) * scale - 0.01)));
}

// The part of a picture's output that a region of its file (file pixels) is drawn from, with a pixel of
// margin each side; `scale` is the output's pixels per file pixel, as the painter reckons it. None: all.
PixelRect Window(int width, int height, int fileWidth, const std::optional<PixelRect>& region) {
  if (!region) return {0, 0, width, height};
  const float scale = static_cast<float>(width) / static_cast<float>(std::max(1, fileWidth));
  const float x = static_cast<float>(region->x) * scale;
  const float y = static_cast<float>(region->y) * scale;
  const float right = x + std::max(1.0f, static_cast<float>(region->width) * scale);
  const float bottom = y + std::max(1.0f, static_cast<float>(region->height) * scale);
  const int left = std::clamp(static_cast<int>(std::floor(x)) - 1, 0, width - 1);
  const int top = std::clamp(static_cast<int>(std::floor(y)) - 1, 0, height - 1);
  const int end = std::clamp(static_cast<int>(std::ceil(right)) + 1, left + 1, width);
  const int foot = std::clamp(static_cast<int>(std::ceil(bottom)) + 1, top + 1, height);
  return {left, top, end - left, foot - top};
}

// Builds the output (of the output size, or its part `window`) from straight RGBA rows that arrive top to
// bottom, each output pixel the average of the source area it covers; only one source row is held at a
// time, so a big file read small never needs its full size in memory. A part is worked out exactly as the
// whole would be, so its pixels are the whole's; rows below it are not needed (Done).
class RowReducer {
 public:
  RowReducer(int sourceWidth, int sourceHeight, int width, int height, const PixelRect& window)
      : _stepY(static_cast<double>(sourceHeight) / height),
        _height(height),
        _window(window),
        _out(window.width, window.height),
        _line(static_cast<std::size_t>(window.width) * 4),
        _current(_line.size()),
        _next(_line.size()) {
    const double stepX = static_cast<double>(sourceWidth) / width;
    _spans.resize(static_cast<std::size_t>(window.width));
    for (int ox = window.x; ox < window.Right(); ++ox) {
      const double x0 = ox * stepX;
      const double x1 = x0 + stepX;
      Span& span = _spans[static_cast<std::size_t>(ox - window.x)];
      span.first = static_cast<int>(x0);
      span.weightsStart = _weights.size();
      for (int sx = span.first; sx < std::min(sourceWidth, static_cast<int>(std::ceil(x1))); ++sx) {
        _weights.push_back(static_cast<float>(std::min<double>(x1, sx + 1) - std::max<double>(x0, sx)));
      }
      span.count = _weights.size() - span.weightsStart;
    }
    _area = static_cast<float>(stepX * _stepY);
  }

  // Every output row of the part has been made: the rest of the file is not needed.
  bool Done() const { return _outRow >= _window.Bottom(); }

  void Add(const std::uint8_t* row) {
    if (_row >= static_cast<int>(std::lround(_stepY * _height))) return;
    // This source row counts towards output row _outRow and perhaps the next; above the part it is skipped.
    const bool needed = _outRow + 1 >= _window.y && _outRow < _window.Bottom();
    if (needed) {
      // Across: premultiplied and averaged into the output's columns (still weighted by width).
      for (std::size_t ox = 0; ox < _spans.size(); ++ox) {
        const Span& span = _spans[ox];
        float sum[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < span.count; ++i) {
          const std::uint8_t* p = row + static_cast<std::size_t>(span.first + static_cast<int>(i)) * 4;
          const float w = _weights[span.weightsStart + i];
          const float a = p[3] * w;
          sum[0] += p[0] * a;
          sum[1] += p[1] * a;
          sum[2] += p[2] * a;
          sum[3] += a;
        }
        _line[ox * 4] = sum[0] / 255.0f;
        _line[ox * 4 + 1] = sum[1] / 255.0f;
        _line[ox * 4 + 2] = sum[2] / 255.0f;
        _line[ox * 4 + 3] = sum[3];
      }
    }
    // Down: this source row's share of the one or two output rows it overlaps.
    const double top = _row;
    const double boundary = (_outRow + 1) * _stepY;
    const float here = static_cast<float>(std::min(1.0, boundary - top));
    if (needed) {
      for (std::size_t i = 0; i < _line.size(); ++i) _current[i] += _line[i] * here;
    }
    if (top + 1.0 >= boundary - 1e-9) {
      const float rest = static_cast<float>(top + 1.0 - boundary);
      if (rest > 0 && needed) {
        for (std::size_t i = 0; i < _line.size(); ++i) _next[i] += _line[i] * rest;
      }
      Emit();
    }
    ++_row;
  }

  Bitmap Take() {
    while (_outRow < _window.Bottom()) Emit();  // rows the file did not have stay as far as they got
    return std::move(_out);
  }

 private:
  struct Span {
    int first = 0;
    std::size_t weightsStart = 0;
    std::size_t count = 0;
  };
  void Emit() {
    if (_outRow >= _window.Bottom()) return;
    if (_outRow >= _window.y) {
      std::uint8_t* target = _out.Row(_outRow - _window.y);
      for (std::size_t i = 0; i < _current.size(); ++i) {
        target[i] = static_cast<std::uint8_t>(std::clamp(std::lround(_current[i] / _area), 0L, 255L));
      }
    }
    std::swap(_current, _next);
    std::fill(_next.begin(), _next.end(), 0.0f);
    ++_outRow;
  }

  double _stepY;
  int _height;
  PixelRect _window;
  Bitmap _out;
  std::vector<Span> _spans;
  std::vector<float> _weights;
  std::vector<float> _line;
  std::vector<float> _current;
  std::vector<float> _next;
  float _area = 1.0f;
  int _row = 0;
  int _outRow = 0;
};

struct PngSource {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->at + length > source->bytes->size()) png_error(png, "the file ends too early");
  std::memcpy(out, source->bytes->data() + source->at, length);
  source->at += length;
}

void OnPngError(png_structp png, png_const_charp message) {
  auto* text = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(text, 200, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Reads the PNG's rows one at a time into `reducer` once its size is known (`makeReducer` is told it).
// Only trivially destructible locals live here: a longjmp out of libpng leaves this frame.
bool DecodePngRows(const std::vector<std::uint8_t>& bytes, float scale, const std::optional<PixelRect>& region,
                   std::vector<std::uint8_t>* row, std::unique_ptr<RowReducer>* reducer, int* fileWidth,
                   int* fileHeight, PixelRect* window, char* error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(error, 200, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  PngSource source{&bytes, 0};
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > MAX_FILE_SIDE || height > MAX_FILE_SIDE) {
    std::snprintf(error, 200, "a PNG of %u x %u pixels", static_cast<unsigned>(width), static_cast<unsigned>(height));
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Whatever the file's format: 8-bit RGBA rows.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *fileWidth = static_cast<int>(width);
  *fileHeight = static_cast<int>(height);
  const int outWidth = Scaled(*fileWidth, scale);
  const int outHeight = Scaled(*fileHeight, scale);
  *window = Window(outWidth, outHeight, *fileWidth, region);
  if (passes > 1) {
    // Interlaced rows come in passes over the whole picture: it is read whole, then reduced.
    row->resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep>* pointers = new std::vector<png_bytep>(height);
    for (png_uint_32 y = 0; y < height; ++y) (*pointers)[y] = row->data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, pointers->data());
    delete pointers;
    reducer->reset(new RowReducer(*fileWidth, *fileHeight, outWidth, outHeight, *window));
    for (png_uint_32 y = 0; y < height; ++y) (*reducer)->Add(row->data() + static_cast<std::size_t>(y) * width * 4);
  } else {
    row->resize(static_cast<std::size_t>(width) * 4);
    reducer->reset(new RowReducer(*fileWidth, *fileHeight, outWidth, outHeight, *window));
    for (png_uint_32 y = 0; y < height && !(*reducer)->Done(); ++y) {
      png_read_row(png, row->data(), nullptr);
      (*reducer)->Add(row->data());
    }
  }
  // A part read, the rows below it are not: nor is the file's end.
  if (!(*reducer)->Done() || *window == PixelRect{0, 0, outWidth, outHeight}) png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

DecodedImage ReadPng(const std::vector<std::uint8_t>& bytes, float scale, const std::optional<PixelRect>& region) {
  DecodedImage result;
  std::vector<std::uint8_t> row;
  std::unique_ptr<RowReducer> reducer;
  PixelRect window;
  char error[200] = "";
  if (!DecodePngRows(bytes, scale, region, &row, &reducer, &result.fileWidth, &result.fileHeight, &window, error)) {
    result.error = std::string(result.fileWidth > 0 ? "a damaged PNG: " : "not a readable PNG: ") + error;
    return result;
  }
  result.bitmap = reducer->Take();
  result.wholeWidth = Scaled(result.fileWidth, scale);
  result.wholeHeight = Scaled(result.fileHeight, scale);
  result.x = window.x;
  result.y = window.y;
  return result;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Warnings of a damaged but readable file are not the user's business; what can be read is drawn.
void OnJpegMessage(j_common_ptr) {}

void OnJpegError(j_common_ptr info);

// A file that breaks off is refused, as a PNG that does: the decoder would otherwise make up every row
// the file lacks, and a few hundred bytes claiming 16384 rows would cost a gigabyte and minutes.
void OnJpegWarning(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnJpegError(info);
}

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Kept apart from ReadJpeg so no object with a destructor lives in the frame that longjmp leaves.
bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, float scale, const std::optional<PixelRect>& region,
                std::vector<std::uint8_t>* rgba, std::unique_ptr<RowReducer>* reducer, int* fileWidth, int* fileHeight,
                int* wholeWidth, int* wholeHeight, PixelRect* window, char* error) {
  jpeg_decompress_struct info;
  JpegError jerr;
  info.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = OnJpegError;
  jerr.manager.output_message = OnJpegMessage;
  jerr.manager.emit_message = OnJpegWarning;
  if (setjmp(jerr.jump) != 0) {
    jpeg_destroy_decompress(&info);
    std::snprintf(error, 200, "%s", jerr.message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  *fileWidth = static_cast<int>(info.image_width);
  *fileHeight = static_cast<int>(info.image_height);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > MAX_FILE_SIDE ||
      info.image_height > MAX_FILE_SIDE) {
    jpeg_destroy_decompress(&info);
    std::snprintf(error, 200, "a JPEG of %u x %u pixels", static_cast<unsigned>(*fileWidth),
                  static_cast<unsigned>(*fileHeight));
    return false;
  }
  info.out_color_space = JCS_RGB;
  // The decoder scales by eighths for free; take the smallest that is still at least the size wanted.
  info.scale_num = static_cast<unsigned>(std::clamp(static_cast<int>(std::ceil(scale * 8.0f - 0.01f)), 1, 8));
  info.scale_denom = 8;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  *wholeWidth = std::min(width, Scaled(*fileWidth, scale));
  *wholeHeight = std::min(height, Scaled(*fileHeight, scale));
  *window = Window(*wholeWidth, *wholeHeight, *fileWidth, region);
  reducer->reset(new RowReducer(width, height, *wholeWidth, *wholeHeight, *window));
  rgba->resize(static_cast<std::size_t>(width) * 4);
  std::uint8_t* line = rgba->data();
  while (info.output_scanline < info.output_height && !(*reducer)->Done()) {
    // RGB into the front of the row, then spread to RGBA from the back so nothing is overwritten early.
    JSAMPROW row = line;
    jpeg_read_scanlines(&info, &row, 1);
    for (int x = width - 1; x >= 0; --x) {
      line[x * 4 + 3] = 255;
      line[x * 4 + 2] = line[x * 3 + 2];
      line[x * 4 + 1] = line[x * 3 + 1];
      line[x * 4] = line[x * 3];
    }
    (*reducer)->Add(line);
  }
  // A part read, the rows below it are not decoded.
  if (info.output_scanline < info.output_height)
    jpeg_abort_decompress(&info);
  else
    jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

DecodedImage ReadJpeg(const std::vector<std::uint8_t>& bytes, float scale, const std::optional<PixelRect>& region) {
  DecodedImage result;
  std::vector<std::uint8_t> row;
  std::unique_ptr<RowReducer> reducer;
  PixelRect window;
  char error[200] = "";
  if (!DecodeJpeg(bytes, scale, region, &row, &reducer, &result.fileWidth, &result.fileHeight, &result.wholeWidth,
                  &result.wholeHeight, &window, error)) {
    result.error = std::string("a damaged JPEG: ") + error;
    return result;
  }
  result.bitmap = reducer->Take();
  result.bitmap.opaque = true;
  result.x = window.x;
  result.y = window.y;
  return result;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// The PNG of `bitmap` into `bytes`, straight RGBA (RGB when every pixel is opaque), made for speed: zlib's
// fastest level, runs only, on rows that keep the difference from the pixel to the left (a third less
// time than libpng's own fast setting, a smaller file); the pixels are the same. Only trivially destructible
// locals live here: a longjmp out of libpng leaves this frame.
bool EncodePng(const Bitmap& bitmap, std::vector<std::uint8_t>* bytes, std::vector<std::uint8_t>* row, char* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(error, 200, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  bool opaque = bitmap.opaque;
  if (!opaque) {
    opaque = true;
    for (std::size_t i = 3; i < bitmap.pixels.size() && opaque; i += 4) opaque = bitmap.pixels[i] == 255;
  }
  const int channels = opaque ? 3 : 4;
  // A screenshot compresses to about a sixth; room for that, grown if need be.
  bytes->reserve(bitmap.pixels.size() / 4);
  png_set_write_fn(png, bytes, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  row->resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(channels));
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* from = bitmap.Row(y);
    std::uint8_t* to = row->data();
    for (int x = 0; x < bitmap.width; ++x, from += 4, to += channels) {
      const unsigned a = from[3];
      if (a == 255) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      } else {
        // Premultiplied to straight, rounded, as Bitmap::ToStraight does.
        for (int c = 0; c < 3; ++c)
          to[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (from[c] * 255u + a / 2) / a));
      }
      if (channels == 4) to[3] = static_cast<std::uint8_t>(a);
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

DecodedImage ImageCodec::Read(const std::filesystem::path& path, float scale) {
  return Read(path, scale, std::nullopt);
}

DecodedImage ImageCodec::Read(const std::filesystem::path& path, float scale, const std::optional<PixelRect>& region) {
  DecodedImage result;
  std::vector<std::uint8_t> bytes = ReadBytes(path, result.error);
  if (!result.error.empty()) return result;
  return Decode(bytes, scale, region);
}

DecodedImage ImageCodec::Decode(const std::vector<std::uint8_t>& bytes, float scale,
                                const std::optional<PixelRect>& region) {
  DecodedImage result;
  scale = scale > 0.0f ? std::min(scale, 1.0f) : 1.0f;
  if (bytes.empty()) {
    result.error = "the file is empty";
    return result;
  }
  static constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G'};
  if (bytes.size() >= 4 && std::equal(PNG_SIGNATURE, PNG_SIGNATURE + 4, bytes.begin()))
    return ReadPng(bytes, scale, region);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return ReadJpeg(bytes, scale, region);
  result.error = "neither a PNG nor a JPEG";
  return result;
}

bool ImageCodec::ReadSize(const std::filesystem::path& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> head(HEADER_BYTES);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return SizeOf(head, width, height);
}

bool ImageCodec::SizeOf(const std::vector<std::uint8_t>& head, int& width, int& height) {
  // PNG: the IHDR chunk follows the 8-byte signature; width and height are big-endian at 16 and 20.
  if (head.size() >= 24 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') {
    auto word = [&](std::size_t at) {
      return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
             (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
    };
    width = static_cast<int>(std::min<std::uint32_t>(word(16), 1u << 20));
    height = static_cast<int>(std::min<std::uint32_t>(word(20), 1u << 20));
    return width > 0 && height > 0;
  }
  // JPEG: walk the markers to the first start-of-frame.
  if (head.size() >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
    std::size_t at = 2;
    while (at + 9 < head.size()) {
      if (head[at] != 0xFF) return false;
      const std::uint8_t marker = head[at + 1];
      const std::size_t length = (static_cast<std::size_t>(head[at + 2]) << 8) | head[at + 3];
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        height = (head[at + 5] << 8) | head[at + 6];
        width = (head[at + 7] << 8) | head[at + 8];
        return width > 0 && height > 0;
      }
      at += 2 + length;
    }
  }
  return false;
}

std::string ImageCodec::WritePng(const std::filesystem::path& path, const Bitmap& bitmap) {
  if (bitmap.Empty()) return "nothing to write: the picture is empty";
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> row;
  char error[200] = "";
  if (!EncodePng(bitmap, &bytes, &row, error)) return "cannot write '" + path.string() + "': " + error;
  // Whole or not at all: a temp file beside it, renamed over it once written (a reader never sees half a
  // picture, and a failure leaves the old file).
  const std::filesystem::path temp =
      path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write '" + path.string() + "': " + std::strerror(errno);
  std::size_t done = 0;
  int failure = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failure = wrote < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.c_str());
    return "cannot write '" + path.string() + "': " + std::strerror(failure);
  }
  return "";
}

}  // namespace render

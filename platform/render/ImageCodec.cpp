#include "platform/render/ImageCodec.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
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

// A hair below whole pixels is rounding, not a pixel more.
int Scaled(int size, float scale) {
  return std::max(1, static_cast<int>(std::ceil(static_cast<double>(size) * scale - 0.01)));
}

DecodedImage ReadPng(const std::vector<std::uint8_t>& bytes, float scale) {
  DecodedImage result;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    result.error = std::string("not a readable PNG: ") + image.message;
    return result;
  }
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    result.error = "a PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
    return result;
  }
  std::vector<std::uint8_t> straight(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, straight.data(), 0, nullptr) == 0) {
    result.error = std::string("a damaged PNG: ") + image.message;
    png_image_free(&image);
    return result;
  }
  result.fileWidth = static_cast<int>(image.width);
  result.fileHeight = static_cast<int>(image.height);
  result.bitmap = Bitmap::FromStraight(straight.data(), result.fileWidth, result.fileHeight);
  if (scale < 1.0f) {
    result.bitmap = result.bitmap.Reduced(Scaled(result.fileWidth, scale), Scaled(result.fileHeight, scale));
  }
  return result;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Warnings of a damaged but readable file are not the user's business; what can be read is drawn.
void OnJpegMessage(j_common_ptr) {}

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Kept apart from ReadJpeg so no object with a destructor lives in the frame that longjmp leaves.
bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, float scale, std::vector<std::uint8_t>& rgb, int& fileWidth,
                int& fileHeight, int& width, int& height, std::string& error) {
  jpeg_decompress_struct info;
  JpegError jerr;
  info.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = OnJpegError;
  jerr.manager.output_message = OnJpegMessage;
  if (setjmp(jerr.jump) != 0) {
    jpeg_destroy_decompress(&info);
    error = std::string("a damaged JPEG: ") + jerr.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  fileWidth = static_cast<int>(info.image_width);
  fileHeight = static_cast<int>(info.image_height);
  info.out_color_space = JCS_RGB;
  // The decoder scales by eighths for free; take the smallest that is still at least the size wanted.
  info.scale_num = std::clamp(static_cast<int>(std::ceil(scale * 8.0f)), 1, 8);
  info.scale_denom = 8;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  rgb.resize(static_cast<std::size_t>(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

DecodedImage ReadJpeg(const std::vector<std::uint8_t>& bytes, float scale) {
  DecodedImage result;
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
  if (!DecodeJpeg(bytes, scale, rgb, result.fileWidth, result.fileHeight, width, height, result.error)) return result;
  result.bitmap = Bitmap(width, height);
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
    std::copy(rgb.begin() + static_cast<std::ptrdiff_t>(i * 3), rgb.begin() + static_cast<std::ptrdiff_t>(i * 3 + 3),
              result.bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(i * 4));
    result.bitmap.pixels[i * 4 + 3] = 255;
  }
  if (scale < 1.0f) {
    result.bitmap = result.bitmap.Reduced(Scaled(result.fileWidth, scale), Scaled(result.fileHeight, scale));
  }
  return result;
}

}  // namespace

DecodedImage ImageCodec::Read(const std::filesystem::path& path, float scale) {
  DecodedImage result;
  scale = scale > 0.0f ? std::min(scale, 1.0f) : 1.0f;
  std::vector<std::uint8_t> bytes = ReadBytes(path, result.error);
  if (!result.error.empty()) return result;
  static constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G'};
  if (bytes.size() >= 4 && std::equal(PNG_SIGNATURE, PNG_SIGNATURE + 4, bytes.begin())) return ReadPng(bytes, scale);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ReadJpeg(bytes, scale);
  result.error = "neither a PNG nor a JPEG";
  return result;
}

bool ImageCodec::ReadSize(const std::filesystem::path& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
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
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.width);
  image.height = static_cast<png_uint_32>(bitmap.height);
  image.format = PNG_FORMAT_RGBA;
  const std::vector<std::uint8_t> straight = bitmap.ToStraight();
  if (png_image_write_to_file(&image, path.c_str(), 0, straight.data(), 0, nullptr) == 0) {
    std::string reason = "cannot write '" + path.string() + "': " + image.message;
    png_image_free(&image);
    return reason;
  }
  return "";
}

}  // namespace render

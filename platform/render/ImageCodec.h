#pragma once
// Picture files: PNG and JPEG read into bitmaps (optionally reduced to a smaller size as they are read),
// PNG written from one. Failures come back as a reason, never as an exception or a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"

namespace render {

struct DecodedImage {
  Bitmap bitmap;
  int fileWidth = 0;  // the file's own size; the bitmap may be smaller
  int fileHeight = 0;
  std::string error;  // empty on success
};

class ImageCodec {
 public:
  // The picture at `scale` of its size (0 < scale <= 1; larger is taken as 1), at least one pixel.
  static DecodedImage Read(const std::filesystem::path& path, float scale = 1.0f);
  // The file's size in pixels from its header alone; false when it is no readable PNG or JPEG.
  static bool ReadSize(const std::filesystem::path& path, int& width, int& height);
  // The same for a file's bytes already in memory.
  static DecodedImage Decode(const std::vector<std::uint8_t>& bytes, float scale = 1.0f);
  // The size from a file's first HEADER_BYTES (or fewer), as ReadSize reads it.
  static constexpr std::size_t HEADER_BYTES = 64 * 1024;
  static bool SizeOf(const std::vector<std::uint8_t>& head, int& width, int& height);
  // Writes `bitmap` as a PNG; returns the reason on failure, empty on success.
  static std::string WritePng(const std::filesystem::path& path, const Bitmap& bitmap);
};

}  // namespace render

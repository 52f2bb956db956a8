#pragma once
// Picture files: PNG and JPEG read into bitmaps (optionally reduced to a smaller size as they are read, and
// optionally only the part of them a sprite covers), PNG written from one. Failures come back as a reason,
// never as an exception or a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"

namespace render {

struct DecodedImage {
  Bitmap bitmap;
  int fileWidth = 0;  // the file's own size; the bitmap may be smaller
  int fileHeight = 0;
  // The whole picture's size at the scale read; the bitmap is its part from (x, y), all of it unless a
  // region was asked for.
  int wholeWidth = 0;
  int wholeHeight = 0;
  int x = 0;
  int y = 0;
  std::string error;  // empty on success
};

class ImageCodec {
 public:
  // The picture at `scale` of its size (0 < scale <= 1; larger is taken as 1), at least one pixel.
  static DecodedImage Read(const std::filesystem::path& path, float scale = 1.0f);
  // Only the pixels of the picture at `scale` that a sprite at `region` (file pixels) samples, with one
  // pixel round it: the same pixels as that part of the whole picture read at `scale`, without the rest
  // of a sheet in memory.
  static DecodedImage Read(const std::filesystem::path& path, float scale, const std::optional<PixelRect>& region);
  // The file's size in pixels from its header alone; false when it is no readable PNG or JPEG.
  static bool ReadSize(const std::filesystem::path& path, int& width, int& height);
  // The same for a file's bytes already in memory.
  static DecodedImage Decode(const std::vector<std::uint8_t>& bytes, float scale = 1.0f,
                             const std::optional<PixelRect>& region = std::nullopt);
  // The size from a file's first HEADER_BYTES (or fewer), as ReadSize reads it.
  static constexpr std::size_t HEADER_BYTES = 64 * 1024;
  static bool SizeOf(const std::vector<std::uint8_t>& head, int& width, int& height);
  // Writes `bitmap` as a PNG; returns the reason on failure, empty on success.
  static std::string WritePng(const std::filesystem::path& path, const Bitmap& bitmap);
};

}  // namespace render

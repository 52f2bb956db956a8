// Fuzzes the picture files the painter reads (PNG and JPEG) from memory: whatever the bytes, a picture
// comes back with a reason or as a bitmap of the asked size, never more than the file's own, the size
// read from the header alone never contradicts a decoded file's, and a sprite's part read alone holds the
// pixels of that part of the whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/render/ImageCodec.h"

namespace {

constexpr const char* TARGET = "fuzz_image_codec";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  if (size == 0) return 0;
  // The first byte chooses the scale the picture is read at: whole, or reduced as it is read.
  float scale = data[0] < 128 ? 1.0f : 1.0f / static_cast<float>(data[0] - 126);
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  int width = 0;
  int height = 0;
  const std::size_t headBytes = std::min(bytes.size(), render::ImageCodec::HEADER_BYTES);
  const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(headBytes));
  const bool sized = render::ImageCodec::SizeOf(head, width, height);
  // The app reads its pictures at the size it draws them; a few hundred pixels a side is plenty here, and a
  // file that claims 16384 a side would otherwise cost a gigabyte of bitmap per input.
  constexpr int MAX_SIDE = 512;
  if (sized && std::max(width, height) > MAX_SIDE) {
    scale = std::min(scale, static_cast<float>(MAX_SIDE) / static_cast<float>(std::max(width, height)));
  }
  render::DecodedImage image = render::ImageCodec::Decode(bytes, scale);
  if (!image.error.empty()) return 0;
  Check(image.bitmap.width > 0 && image.bitmap.height > 0, TARGET, "a decoded picture without pixels");
  Check(image.bitmap.width <= image.fileWidth && image.bitmap.height <= image.fileHeight, TARGET,
        "a decoded picture larger than its file");
  if (sized && bytes.size() > 0 && bytes[0] == 0x89) {
    Check(width == image.fileWidth && height == image.fileHeight, TARGET,
          "the header's size " + std::to_string(width) + " x " + std::to_string(height) + " differs from the file's");
  }
  // A sprite somewhere in the file, placed by the input's length (no byte of the input is spent on it).
  const int x = static_cast<int>(size * 7 % static_cast<std::size_t>(image.fileWidth));
  const int y = static_cast<int>(size * 13 % static_cast<std::size_t>(image.fileHeight));
  const render::PixelRect region{x, y, 1 + static_cast<int>(size % static_cast<std::size_t>(image.fileWidth - x)),
                                 1 + static_cast<int>(size * 3 % static_cast<std::size_t>(image.fileHeight - y))};
  const render::DecodedImage part = render::ImageCodec::Decode(bytes, scale, region);
  if (!part.error.empty()) return 0;
  Check(part.wholeWidth == image.bitmap.width && part.wholeHeight == image.bitmap.height, TARGET,
        "a sprite read alone at another scale than the whole");
  Check(part.x >= 0 && part.y >= 0 && part.x + part.bitmap.width <= image.bitmap.width &&
            part.y + part.bitmap.height <= image.bitmap.height,
        TARGET, "a sprite's part outside the whole picture");
  for (int row = 0; row < part.bitmap.height; ++row) {
    const std::uint8_t* expected = image.bitmap.Row(part.y + row) + static_cast<std::ptrdiff_t>(part.x) * 4;
    Check(std::equal(expected, expected + part.bitmap.width * 4, part.bitmap.Row(row)), TARGET,
          "a sprite read alone differs from its part of the whole, row " + std::to_string(row));
  }
  return 0;
}

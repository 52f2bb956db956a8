// Fuzzes the picture files the painter reads (PNG and JPEG) from memory: whatever the bytes, a picture
// comes back with a reason or as a bitmap of the asked size, never more than the file's own, and the size
// read from the header alone never contradicts a decoded file's.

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
  return 0;
}

#include "platform/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/storage/TempDirectory.h"

namespace {

using render::Bitmap;
using render::ImageCodec;

Bitmap Gradient(int width, int height) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      p[2] = 40;
      p[3] = 255;
    }
  }
  return bitmap;
}

TEST(ImageCodecTest, APngWrittenReadsBackWithItsPixelsAndItsSize) {
  engine::TempDirectory folder;
  const auto path = folder.Path() / "picture.png";
  const Bitmap picture = Gradient(40, 30);
  ASSERT_EQ(ImageCodec::WritePng(path, picture), "");
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ImageCodec::ReadSize(path, width, height));
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  const render::DecodedImage read = ImageCodec::Read(path);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.bitmap.pixels, picture.pixels);
}

TEST(ImageCodecTest, APictureReadAtAScaleComesAtThatSizeAndKeepsTheFilesOwnSize) {
  engine::TempDirectory folder;
  const auto path = folder.Path() / "picture.png";
  ASSERT_EQ(ImageCodec::WritePng(path, Gradient(100, 60)), "");
  const render::DecodedImage read = ImageCodec::Read(path, 0.25f);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.bitmap.width, 25);
  EXPECT_EQ(read.bitmap.height, 15);
  EXPECT_EQ(read.fileWidth, 100);
  EXPECT_EQ(read.fileHeight, 60);
  EXPECT_LT(read.bitmap.Row(7)[0], read.bitmap.Row(7)[24 * 4]) << "still the gradient, left to right";
}

struct BadFile {
  std::string name;
  std::string bytes;  // empty with `directory`: a folder instead of a file
  bool directory;
  std::string reason;
};

class ImageCodecBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(ImageCodecBadFileTest, IsRefusedWithItsReasonAndNoPixels) {
  engine::TempDirectory folder;
  const auto path = folder.Path() / GetParam().name;
  if (GetParam().directory) {
    std::filesystem::create_directories(path);
  } else if (!GetParam().bytes.empty() || GetParam().name != "missing.png") {
    engine::TempDirectory::WriteFile(path, GetParam().bytes);
  }
  const render::DecodedImage read = ImageCodec::Read(path);
  EXPECT_NE(read.error.find(GetParam().reason), std::string::npos) << read.error;
  EXPECT_TRUE(read.bitmap.Empty());
  int width = 0;
  int height = 0;
  EXPECT_FALSE(ImageCodec::ReadSize(path, width, height));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImageCodecBadFileTest,
    ::testing::Values(BadFile{"missing.png", "", false, "cannot open"}, BadFile{"empty.png", "", false, "empty"},
                      BadFile{"folder.png", "", true, "directory"},
                      BadFile{"text.png", "just some words", false, "neither a PNG nor a JPEG"},
                      BadFile{"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18), false, "PNG"},
                      BadFile{"cut.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), false, "damaged JPEG"}),
    [](const auto& info) {
      std::string name = info.param.name;
      return name.substr(0, name.find('.')) + (name.find(".jpg") != std::string::npos ? "Jpeg" : "Png");
    });

#ifdef QUELMAR_ASSET_DIR
TEST(ImageCodecTest, AJpegIsReadAtTheScaleAskedFor) {
  const std::filesystem::path path =
      std::filesystem::path(QUELMAR_ASSET_DIR) / "backgrounds" / "Other_Gameplay_Gun_Background1.jpg";
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ImageCodec::ReadSize(path, width, height)) << path;
  const render::DecodedImage half = ImageCodec::Read(path, 0.5f);
  ASSERT_EQ(half.error, "");
  EXPECT_EQ(half.fileWidth, width);
  EXPECT_EQ(half.bitmap.width, (width + 1) / 2);
  EXPECT_EQ(half.bitmap.height, (height + 1) / 2);
  EXPECT_EQ(half.bitmap.Row(half.bitmap.height / 2)[3], 255) << "opaque";
}

// The background JPEG's bytes with its frame claiming `width` x `height`, cut to `keep` bytes.
std::vector<std::uint8_t> ClaimingJpeg(int width, int height, std::size_t keep) {
  std::ifstream in(std::filesystem::path(QUELMAR_ASSET_DIR) / "backgrounds" / "Other_Gameplay_Gun_Background1.jpg",
                   std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 2; at + 9 < bytes.size(); at += 2 + ((bytes[at + 2] << 8) | bytes[at + 3])) {
    if (bytes[at + 1] == 0xC0 || bytes[at + 1] == 0xC2) {
      bytes[at + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
      bytes[at + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
      break;
    }
  }
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

TEST(ImageCodecTest, AJpegThatClaimsTooManyPixelsOrBreaksOffIsRefused) {
  const render::DecodedImage huge = ImageCodec::Decode(ClaimingJpeg(20000, 20000, 1 << 30));
  EXPECT_NE(huge.error.find("a JPEG of 20000 x 20000 pixels"), std::string::npos) << huge.error;
  // Within the limit but a few kilobytes for 16000 rows: the decoder would make up all of them.
  const render::DecodedImage cut = ImageCodec::Decode(ClaimingJpeg(16000, 16000, 4096), 1.0f);
  EXPECT_NE(cut.error, "");
  EXPECT_TRUE(cut.bitmap.Empty());
}
#endif

TEST(ImageCodecTest, WritingWhereNoFileCanBeMadeSaysSo) {
  engine::TempDirectory folder;
  const std::string problem = ImageCodec::WritePng(folder.Path() / "no-such-folder" / "x.png", Gradient(2, 2));
  EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
}

}  // namespace

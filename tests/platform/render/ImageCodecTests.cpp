/*
 * Checks reading and writing of picture files: PNG round trips, reads at a smaller scale, reads of
 * one region, and refusal of damaged input. Most tests make their own pixels, write them into a
 * temporary folder and read them back. Region reads are compared with a read of the whole picture
 * at the same scale, through one helper that serves both PNG and JPEG. The tests built on a real
 * JPEG are compiled only when the asset folder is defined.
 */
#include "platform/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/storage/TempDirectory.h"

namespace {

using render::Bitmap;
using render::ImageCodec;

// Red grows from left to right and green from top to bottom, so a flipped, shifted or transposed
// picture does not compare equal. Every pixel is opaque, which keeps alpha conversion out of the
// tests that use it.
Bitmap Gradient(int width, int height) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + x * 4;
      // At width 40, x = 39 gives 39 * 255 / 39 = 255 and x = 20 gives 130. The floor of 1 avoids
      // dividing by zero when the picture is one pixel wide.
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
  // PNG is lossless and the gradient opaque, so the bytes must match exactly, with no tolerance.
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
  // Row 7 is the middle of 15, and byte 24 * 4 is the red of the last of 25 columns.
  EXPECT_LT(read.bitmap.Row(7)[0], read.bitmap.Row(7)[24 * 4]) << "still the gradient, left to right";
}

// Pixels no smooth reduction can fake: every channel and alpha from a small generator.
Bitmap Noise(int width, int height) {
  Bitmap bitmap(width, height);
  // The fixed seed gives the same pixels in every run, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (std::uint8_t& value : bitmap.pixels) {
    state = state * 1664525u + 1013904223u;
    // The state wraps at 32 bits. The top byte is taken because the low bits of such a generator
    // repeat after short cycles.
    value = static_cast<std::uint8_t>(state >> 24);
  }
  return bitmap;
}

// The part of `whole` from (x, y), as big as `part`.
void ExpectPartOf(const Bitmap& whole, int x, int y, const Bitmap& part, const std::string& what) {
  // The bounds are asserted first so that the row comparison cannot read past the whole picture.
  // An ASSERT leaves only this helper, not the test that called it.
  ASSERT_LE(x + part.width, whole.width) << what;
  ASSERT_LE(y + part.height, whole.height) << what;
  for (int row = 0; row < part.height; ++row) {
    const auto* expected = whole.Row(y + row) + static_cast<std::ptrdiff_t>(x) * 4;
    ASSERT_TRUE(std::equal(expected, expected + part.width * 4, part.Row(row))) << what << ", row " << row;
  }
}

// A sprite read alone must be what the painter would have taken from the whole sheet: same scale, same
// pixels, and every pixel the sprite's rectangle samples (with a pixel round it) inside the part.
void ExpectSpritesReadAlone(const std::filesystem::path& path, float scale,
                            const std::vector<render::PixelRect>& regions) {
  // The reference for every region: the whole sheet decoded at the same scale.
  const render::DecodedImage whole = ImageCodec::Read(path, scale);
  ASSERT_EQ(whole.error, "");
  EXPECT_EQ(whole.wholeWidth, whole.bitmap.width);
  for (const render::PixelRect& region : regions) {
    const std::string what = path.filename().string() + " at " + std::to_string(scale) + ", sprite " +
                             std::to_string(region.x) + "," + std::to_string(region.y) + " " +
                             std::to_string(region.width) + "x" + std::to_string(region.height);
    const render::DecodedImage part = ImageCodec::Read(path, scale, region);
    ASSERT_EQ(part.error, "") << what;
    // The part also reports the scaled size of the whole sheet, not just its own.
    EXPECT_EQ(part.wholeWidth, whole.bitmap.width) << what;
    EXPECT_EQ(part.wholeHeight, whole.bitmap.height) << what;
    EXPECT_EQ(part.bitmap.opaque, whole.bitmap.opaque) << what;
    ExpectPartOf(whole.bitmap, part.x, part.y, part.bitmap, what);
    // The scale really reached, which can differ from the one asked for because sizes are whole
    // pixels: 203 at 0.5 would be 101.5. The sprite's edges below are worked out from this one.
    const float s = static_cast<float>(whole.bitmap.width) / static_cast<float>(whole.fileWidth);
    // At s = 1 the sprite at x = 71 needs the part to start at 70 or before; a sprite at x = 0 has
    // no pixel to its left, so the limit stays 0.
    EXPECT_LE(part.x, std::max(0, static_cast<int>(std::floor(region.x * s)) - 1)) << what;
    EXPECT_LE(part.y, std::max(0, static_cast<int>(std::floor(region.y * s)) - 1)) << what;
    // The right edge likewise: at s = 1, 71 + 47 + 1 means the part must reach 119, while a sprite
    // ending at 203 is held to the sheet's own width.
    EXPECT_GE(part.x + part.bitmap.width,
              std::min(whole.bitmap.width, static_cast<int>(std::ceil((region.x + region.width) * s)) + 1))
        << what;
    EXPECT_GE(part.y + part.bitmap.height,
              std::min(whole.bitmap.height, static_cast<int>(std::ceil((region.y + region.height) * s)) + 1))
        << what;
    // Rules out a reader that just returns the whole sheet. It also means that a region passed in
    // here must be smaller than the sheet.
    EXPECT_LT(part.bitmap.Bytes(), whole.bitmap.Bytes()) << what;
  }
}

TEST(ImageCodecTest, ASpriteReadAloneHasThePixelsOfItsPartOfTheWholeSheet) {
  engine::TempDirectory folder;
  const auto path = folder.Path() / "sheet.png";
  // At each scale below 1 in this test, 203 and 131 both come out fractional, so rounding is
  // exercised in width and height.
  ASSERT_EQ(ImageCodec::WritePng(path, Noise(203, 131)), "");
  // Corners, the middle, one pixel, a sprite across the whole width; scales whole, near whole and odd.
  const std::vector<render::PixelRect> regions = {{0, 0, 50, 40},  {153, 91, 50, 40}, {71, 33, 47, 29},
                                                  {100, 64, 1, 1}, {0, 50, 203, 20},  {2, 2, 100, 100}};
  for (float scale : {1.0f, 0.81f, 0.5f, 1.0f / 3.0f, 0.137f}) ExpectSpritesReadAlone(path, scale, regions);
}

// `bytes` is a std::string because some entries contain zero bytes, and `reason` is a fragment the
// error must contain, not the full message.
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
  // Three set-ups: a folder, a file, or nothing. Empty bytes alone do not mean a missing file,
  // since "empty.png" must exist with zero bytes; only the name "missing.png" leaves the path
  // unused.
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
  // Asking for the size alone must fail on the same files; a header that breaks off gives no size
  // either.
  EXPECT_FALSE(ImageCodec::ReadSize(path, width, height));
}

// The cut files pass their length explicitly, because a plain literal would end at its first zero
// byte. The PNG's 18 bytes are 8 of signature, 4 of chunk length, 4 of chunk name and 2 of the
// width, so it stops inside its header.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageCodecBadFileTest,
    ::testing::Values(BadFile{"missing.png", "", false, "cannot open"}, BadFile{"empty.png", "", false, "empty"},
                      BadFile{"folder.png", "", true, "directory"},
                      BadFile{"text.png", "just some words", false, "neither a PNG nor a JPEG"},
                      BadFile{"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18), false, "PNG"},
                      BadFile{"cut.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), false, "damaged JPEG"}),
    [](const auto& info) {
      std::string name = info.param.name;
      // The ending is turned into a suffix because "cut.png" and "cut.jpg" would otherwise both be
      // named "cut", and test names must be unique: they become "cutPng" and "cutJpeg".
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
  // Halves are rounded up: a width of 101 would give 51.
  EXPECT_EQ(half.bitmap.width, (width + 1) / 2);
  EXPECT_EQ(half.bitmap.height, (height + 1) / 2);
  EXPECT_EQ(half.bitmap.Row(half.bitmap.height / 2)[3], 255) << "opaque";
}

TEST(ImageCodecTest, APartOfAJpegHasThePixelsOfThatPartOfTheWhole) {
  const std::filesystem::path path =
      std::filesystem::path(QUELMAR_ASSET_DIR) / "backgrounds" / "Other_Gameplay_Gun_Background1.jpg";
  // JPEG stores its pixels in blocks of 8 x 8. The second region starts at (301, 517), inside a
  // block in both directions, so the reader cannot simply start at a block's edge and call it the
  // sprite's.
  for (float scale : {1.0f, 0.62f, 0.25f}) ExpectSpritesReadAlone(path, scale, {{0, 0, 64, 64}, {301, 517, 211, 97}});
}

// The background JPEG's bytes with its frame claiming `width` x `height`, cut to `keep` bytes.
std::vector<std::uint8_t> ClaimingJpeg(int width, int height, std::size_t keep) {
  std::ifstream in(std::filesystem::path(QUELMAR_ASSET_DIR) / "backgrounds" / "Other_Gameplay_Gun_Background1.jpg",
                   std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. If the file does
  // not open, the vector is empty and so is the result.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Walks the segments after the two-byte start marker. Each has two marker bytes, then a
  // big-endian length that counts itself but not the marker: a length of 16 at offset 2 leads to
  // offset 20. The margin of 9 keeps the reads and writes up to `at + 8` inside the data.
  for (std::size_t at = 2; at + 9 < bytes.size(); at += 2 + ((bytes[at + 2] << 8) | bytes[at + 3])) {
    // The baseline and progressive frame headers, which hold the picture's size.
    if (bytes[at + 1] == 0xC0 || bytes[at + 1] == 0xC2) {
      // Height comes before width, after marker, length and one precision byte, high byte first:
      // 20000 is stored as 0x4E, 0x20.
      bytes[at + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
      bytes[at + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
      break;
    }
  }
  // The minimum makes this a cut only; a larger `keep`, such as 1 << 30, leaves the bytes whole
  // instead of padding them with zeros.
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

TEST(ImageCodecTest, AJpegThatClaimsTooManyPixelsOrBreaksOffIsRefused) {
  // All the data is there and only the claimed size is wrong: 400 million pixels, or 1.6 GB at
  // four bytes each.
  const render::DecodedImage huge = ImageCodec::Decode(ClaimingJpeg(20000, 20000, 1 << 30));
  EXPECT_NE(huge.error.find("a JPEG of 20000 x 20000 pixels"), std::string::npos) << huge.error;
  // Within the limit but a few kilobytes for 16000 rows: the decoder would make up all of them.
  const render::DecodedImage cut = ImageCodec::Decode(ClaimingJpeg(16000, 16000, 4096), 1.0f);
  EXPECT_NE(cut.error, "");
  EXPECT_TRUE(cut.bitmap.Empty());
}
#endif

TEST(ImageCodecTest, APngWrittenHoldsThePicturesStraightPixelsOpaqueOrNot) {
  engine::TempDirectory folder;
  // Premultiplied pixels of every alpha, and the same picture made opaque (written without alpha).
  Bitmap translucent = Noise(67, 45);
  // Noise can have colour above alpha, which no premultiplied pixel has, so colour is capped: 200
  // with alpha 90 becomes 90.
  for (std::size_t i = 0; i < translucent.pixels.size(); i += 4) {
    for (int c = 0; c < 3; ++c)
      translucent.pixels[i + c] = std::min(translucent.pixels[i + c], translucent.pixels[i + 3]);
  }
  Bitmap opaque = translucent;
  for (std::size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  for (const Bitmap* picture : {&translucent, &opaque}) {
    const auto path = folder.Path() / "written.png";
    ASSERT_EQ(ImageCodec::WritePng(path, *picture), "");
    const render::DecodedImage read = ImageCodec::Read(path);
    ASSERT_EQ(read.error, "");
    // PNG holds straight alpha, so the expected pixels go through the same conversion there and
    // back. Comparing with the original would also test whether that conversion loses anything.
    const std::vector<std::uint8_t> straight = picture->ToStraight();
    EXPECT_EQ(read.bitmap.pixels, Bitmap::FromStraight(straight.data(), picture->width, picture->height).pixels)
        << (picture == &opaque ? "opaque" : "translucent");
  }
}

TEST(ImageCodecTest, APngIsWrittenWholeOrNotAtAll) {
  engine::TempDirectory folder;
  // The name is taken by a folder: nothing may be left behind, neither half a file nor the temp file.
  std::filesystem::create_directory(folder.Path() / "taken.png");
  // A file cannot take the place of a folder, so the write has to fail at the target name.
  const std::string problem = ImageCodec::WritePng(folder.Path() / "taken.png", Gradient(8, 8));
  EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken.png"));
  // Written over an older picture: the new one, and only it, is there.
  const auto path = folder.Path() / "picture.png";
  ASSERT_EQ(ImageCodec::WritePng(path, Gradient(30, 20)), "");
  // The second picture is smaller, so anything left of the first would show in the size or the
  // pixels.
  ASSERT_EQ(ImageCodec::WritePng(path, Gradient(12, 10)), "");
  EXPECT_EQ(ImageCodec::Read(path).bitmap.pixels, Gradient(12, 10).pixels);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
  // The order of a directory listing is unspecified, hence the sort. The exact list then proves
  // that neither the failed write nor the two good ones left an extra file.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"picture.png", "taken.png"}));
}

TEST(ImageCodecTest, WritingWhereNoFileCanBeMadeSaysSo) {
  engine::TempDirectory folder;
  // The parent folder does not exist, and the writer is expected to report that, not to create it.
  const std::string problem = ImageCodec::WritePng(folder.Path() / "no-such-folder" / "x.png", Gradient(2, 2));
  EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
}

}  // namespace

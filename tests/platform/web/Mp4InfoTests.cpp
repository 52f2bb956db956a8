/*
 * Reads one real clip from the asset directory and checks what the MP4 reader reports about it,
 * then feeds the reader empty, meaningless, missing and cut-off input.
 */
#include "platform/web/Mp4Info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> GeneratedClip() {
  std::ifstream in(std::filesystem::path(QUELMAR_ASSET_DIR) / "video" / "Bomb_Explosion.mp4", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Mp4InfoTest, ReadsTheGeneratedClipsPictureAndTheNameOfItsSound) {
  std::string error;
  auto info = web::Mp4Info::Read(GeneratedClip(), error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->width, 640);
  EXPECT_EQ(info->height, 640);
  EXPECT_NEAR(info->framesPerSecond, 30.0, 1e-6);
  EXPECT_NEAR(info->durationSeconds, 2.5, 0.05);
  EXPECT_TRUE(info->hasAudio);
  EXPECT_EQ(info->audioTitle, "Assets/SFX/Bomb/Bomb_Explosion.wav");
}

TEST(Mp4InfoTest, RefusesFilesWithoutAPictureAndNeverReadsPastTheEnd) {
  const auto clip = GeneratedClip();
  // A clip that cannot be opened comes back empty, and the loop below would then run no times and
  // prove nothing.
  ASSERT_GT(clip.size(), 1000u);
  std::string error;
  EXPECT_FALSE(web::Mp4Info::Read({}, error));
  EXPECT_FALSE(web::Mp4Info::Read(std::vector<std::uint8_t>(64, 'x'), error));
  EXPECT_FALSE(web::Mp4Info::ReadFile("/no/such/clip.mp4", error));
  EXPECT_EQ(error, "no such file");
  // Every cut of the file either reads or is refused; none runs past its end (the sanitizer build checks).
  for (std::size_t size = 0; size < clip.size(); size += 997) {
    // The cut gets a vector of its own so that its memory ends where the cut does; in a view of
    // the whole clip, a read past the end would land on valid bytes.
    std::vector<std::uint8_t> cut(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(size));
    web::Mp4Info::Read(cut, error);
  }
}

}  // namespace

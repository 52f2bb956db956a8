#include "platform/render/ImageCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ImageCodec.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using render::Bitmap;
using render::ImageCache;

class ImageCacheTest : public ::testing::Test {
 protected:
  // Sets every byte to 255, alpha included, so the file is opaque white. WritePng answers an empty
  // string on success; a failure is recorded, but the path is still returned.
  std::string Write(const std::string& name, int width, int height) {
    Bitmap picture(width, height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = 255;
    const auto path = folder.Path() / name;
    EXPECT_EQ(render::ImageCodec::WritePng(path, picture), "");
    return path.string();
  }
  engine::TempDirectory folder;
};

TEST_F(ImageCacheTest, APictureIsDecodedAtTheLargestSizeItIsShownAtAndNeverAboveItsOwn) {
  ImageCache cache(64u << 20, false);
  const std::string file = Write("big.png", 400, 200);
  ImageCache::Picture small = cache.Request(file, std::nullopt, 100, 50);
  ASSERT_TRUE(small.bitmap);
  EXPECT_EQ(small.bitmap->width, 100);
  // The scale is decoded size over file size: 100 / 400 = 0.25.
  EXPECT_FLOAT_EQ(small.scale, 0.25f);
  // Equal handles mean the 100-pixel decode was shared instead of a second one being made at 50
  // pixels.
  EXPECT_EQ(cache.Request(file, std::nullopt, 50, 25).bitmap, small.bitmap) << "a smaller use reuses it";
  ImageCache::Picture larger = cache.Request(file, std::nullopt, 300, 150);
  EXPECT_EQ(larger.bitmap->width, 300);
  // The request asks for five times the file's size, but the decode stops at the file's own 400
  // pixels.
  EXPECT_EQ(cache.Request(file, std::nullopt, 2000, 1000).bitmap->width, 400);
}

TEST_F(ImageCacheTest, EachSpriteOfASheetIsDecodedAloneAtItsOwnShare) {
  ImageCache cache(64u << 20, false);
  const std::string file = Write("sheet.png", 400, 400);
  // A 100-pixel sprite shown at 50 pixels: the sheet's scale is a half, and only the sprite's part (with a
  // pixel round it) is held.
  const render::PixelRect small{100, 100, 100, 100};
  ImageCache::Picture picture = cache.Request(file, small, 50, 50);
  ASSERT_TRUE(picture.bitmap);
  EXPECT_FLOAT_EQ(picture.scale, 0.5f);
  EXPECT_EQ(picture.originX, 49);
  EXPECT_EQ(picture.originY, 49);
  EXPECT_EQ(picture.bitmap->width, 52);
  EXPECT_EQ(picture.bitmap->height, 52);
  // Another sprite of the same sheet shown at its full size has its own scale; the first keeps its own.
  ImageCache::Picture other = cache.Request(file, render::PixelRect{300, 0, 100, 100}, 100, 100);
  ASSERT_TRUE(other.bitmap);
  EXPECT_FLOAT_EQ(other.scale, 1.0f);
  EXPECT_EQ(other.originX, 299);
  EXPECT_EQ(other.bitmap->width, 101) << "clamped at the sheet's right edge";
  EXPECT_EQ(cache.Request(file, small, 50, 50).bitmap, picture.bitmap) << "not decoded again";
  EXPECT_EQ(cache.Bytes(), picture.bitmap->Bytes() + other.bitmap->Bytes());
  EXPECT_EQ(cache.Decodes(), 2u);
  // A sprite on screen outside the repainted pixels is touched by its own rectangle: the sheet's name alone
  // keeps none of its sprites.
  const render::PixelRect next{200, 0, 100, 100};
  ImageCache tight(1, false);
  tight.Request(file, small, 50, 50);
  tight.Request(file, next, 50, 50);
  tight.Sweep();
  tight.Touch(file, small);
  tight.Touch(file, std::nullopt);
  tight.Sweep();
  EXPECT_EQ(tight.Decodes(), 2u);
  EXPECT_TRUE(tight.Request(file, small, 50, 50).bitmap);
  EXPECT_EQ(tight.Decodes(), 2u) << "the touched sprite stayed";
  EXPECT_EQ(tight.Count(), 1u) << "the other sprite was let go";
}

// Sweeps `count` frames in which only `used` (when given) is asked for.
void Frames(ImageCache& cache, std::uint64_t count, const std::string& used = "") {
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!used.empty()) cache.Request(used, std::nullopt, 100, 100);
    cache.Sweep();
  }
}

TEST_F(ImageCacheTest, OverItsBudgetTheCacheLetsGoOfWhatWasNotAskedForSinceTheLastSweep) {
  const std::string a = Write("a.png", 100, 100);
  const std::string b = Write("b.png", 100, 100);
  ImageCache cache(50'000, false);  // room for one 40,000-byte picture
  cache.Request(a, std::nullopt, 100, 100);
  cache.Sweep();
  cache.Request(b, std::nullopt, 100, 100);
  // Both pictures together take 80,000 bytes against 50,000. Only b was requested since the
  // previous sweep, so a is the one to go.
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 1u) << "a was not used in the last frame";
  EXPECT_EQ(cache.Bytes(), 40'000u);
  cache.Request(b, std::nullopt, 100, 100);
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 1u) << "what is in use stays, even over the budget";
}

TEST_F(ImageCacheTest, APictureThatCameBackStaysForTheKeepOverTheBudget) {
  const std::string a = Write("a.png", 100, 100);
  const std::string b = Write("b.png", 100, 100);
  ImageCache cache(50'000, false);
  Frames(cache, 1, a);
  Frames(cache, 1, b);
  Frames(cache, 1, a);  // a came back: decoded again, and from now on kept a while
  EXPECT_EQ(cache.Decodes(), 3u);
  Frames(cache, ImageCache::KEEP_SWEEPS - 1, b);
  EXPECT_EQ(cache.Count(), 2u) << "a came back lately: it stays over the budget";
  Frames(cache, 2, b);
  EXPECT_EQ(cache.Count(), 1u) << "a was not used for longer than the cache keeps";
  EXPECT_EQ(cache.Bytes(), 40'000u);
}

TEST_F(ImageCacheTest, OnceFramesAreCountedAPictureThatCameBackGoesAfterTheKeepEvenIfFewFramesArePainted) {
  // A view's crackling arc came round, then the user left for a still screen that paints now and then:
  // the arc goes once the keep's frames have passed, not after as many painted frames.
  const std::string arc = Write("arc.png", 100, 100);
  const std::string list = Write("list.png", 100, 100);
  for (const std::uint64_t idleFrames : {ImageCache::KEEP_SWEEPS / 2, ImageCache::KEEP_SWEEPS + 1}) {
    ImageCache cache(50'000, false);
    auto frame = [&](const std::string& used) {
      cache.FramePassed();
      cache.Request(used, std::nullopt, 100, 100);
      cache.Sweep();
    };
    frame(arc);
    frame(list);
    frame(arc);  // came back: kept over the budget from now on
    frame(list);
    for (std::uint64_t i = 0; i < idleFrames; ++i) cache.FramePassed();  // nothing painted
    frame(list);
    EXPECT_EQ(cache.Count(), idleFrames > ImageCache::KEEP_SWEEPS ? 1u : 2u) << idleFrames << " frames unpainted";
  }
}

TEST_F(ImageCacheTest, OverItsBudgetThePictureUnusedLongestGoesFirst) {
  // Home's picture (first by name), then two lists' pictures: going from the second list back home must find home's
  // picture still decoded, so the first list's goes.
  const std::string home = Write("a-home.png", 100, 100);
  const std::string first = Write("b-first.png", 100, 100);
  const std::string second = Write("c-second.png", 100, 100);
  ImageCache cache(90'000, false);  // room for two 40,000-byte pictures
  cache.Request(first, std::nullopt, 100, 100);
  cache.Sweep();
  cache.Request(home, std::nullopt, 100, 100);
  cache.Sweep();
  cache.Request(second, std::nullopt, 100, 100);
  // Three pictures make 120,000 bytes against 90,000, so one has to go. Dropping by name would hit
  // home's, which is why its name sorts first.
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 2u);
  const auto kept = cache.Request(home, std::nullopt, 100, 100);
  EXPECT_TRUE(kept.bitmap) << "home's picture was kept";
  // The count is what proves it: had home's picture been dropped, the request above would have
  // decoded it again and left three.
  EXPECT_EQ(cache.Count(), 2u) << "and the first list's was let go";
}

TEST_F(ImageCacheTest, FramesShownInTurnStopBeingDecodedOnceTheyHaveComeBackOverTheBudget) {
  // A crackling arc: four frames, one on screen at a time, in a cache with room for one of them.
  std::vector<std::string> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(Write("arc" + std::to_string(i) + ".png", 100, 100));
  ImageCache cache(50'000, false);
  auto show = [&](int from, int to) {
    for (int frame = from; frame < to; ++frame) {
      cache.Request(frames[static_cast<std::size_t>(frame / 3 % 4)], std::nullopt, 100, 100);
      cache.Sweep();
    }
  };
  show(0, 24);  // each frame shown twice
  EXPECT_LE(cache.Decodes(), 8u) << "each frame decoded when first shown and when it first came back";
  const std::uint64_t decoded = cache.Decodes();
  show(24, 600);
  EXPECT_EQ(cache.Decodes(), decoded) << "nothing decoded again while the frames take turns";
  // A picture on screen but outside the repainted pixels is touched, not asked for: it stays too.
  for (std::uint64_t i = 0; i < ImageCache::KEEP_SWEEPS + 1; ++i) {
    cache.Touch(frames[1], std::nullopt);
    cache.Sweep();
  }
  EXPECT_EQ(cache.Count(), 1u) << "only the touched frame is left";
  EXPECT_TRUE(cache.Request(frames[1], std::nullopt, 100, 100).bitmap);
  EXPECT_EQ(cache.Decodes(), decoded);
}

TEST_F(ImageCacheTest, InTheBackgroundAPictureArrivesLaterAndSaysSo) {
  ImageCache cache(64u << 20, true);
  const std::string file = Write("late.png", 64, 64);
  cache.Request(file, std::nullopt, 64, 64);
  // Waits for the decode, so that the checks below don't depend on thread timing.
  cache.Drain();
  EXPECT_TRUE(cache.TakeArrivals());
  EXPECT_FALSE(cache.TakeArrivals()) << "told once";
  ImageCache::Picture picture = cache.Request(file, std::nullopt, 64, 64);
  ASSERT_TRUE(picture.bitmap);
  EXPECT_EQ(picture.bitmap->width, 64);
}

TEST_F(ImageCacheTest, AMissingOrDamagedFileGivesItsReasonAndNoPixels) {
  for (bool background : {false, true}) {
    ImageCache cache(64u << 20, background);
    // Begins like a PNG but holds no image data, so the file opens and the failure comes from its
    // content.
    engine::TempDirectory::WriteFile(folder.Path() / "bad.png", "\x89PNG but not really");
    for (const std::string& file : {(folder.Path() / "missing.png").string(), (folder.Path() / "bad.png").string()}) {
      // In the background mode the first request only starts the load; the second one, after
      // Drain, sees the outcome. Both modes must end the same.
      cache.Request(file, std::nullopt, 10, 10);
      cache.Drain();
      ImageCache::Picture picture = cache.Request(file, std::nullopt, 10, 10);
      EXPECT_FALSE(picture.bitmap) << file;
      EXPECT_FALSE(picture.error.empty()) << file;
    }
  }
}

}  // namespace

/*
 * Checks the rasterizer in small in-memory bitmaps of four bytes a pixel, with colours
 * premultiplied by alpha. Some tests compare single pixels with values worked out by hand, on a
 * fixture whose target starts opaque black. Others draw the same thing by two routes, onto copies
 * of one backdrop, and demand equal pixels. Their pictures and backdrops come from fixed formulas,
 * so a failure repeats exactly. Where opacity matters the order is pixels first, then CheckOpaque,
 * then the draw.
 */
#include "platform/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using render::Bitmap;
using render::FloatRect;
using render::PixelRect;
using render::Rasterizer;
using render::Rgba;

// Widens the bytes to int so that a failed comparison prints numbers, not characters. The caller
// keeps x and y inside the bitmap; nothing is checked here.
std::array<int, 4> At(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.Row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// An opaque picture from rows of colours.
Bitmap Picture(int width, int height, const std::vector<std::array<std::uint8_t, 4>>& colours) {
  Bitmap bitmap(width, height);
  // Row by row from the top left, so colour i lands at x = i % width, y = i / width. The list must
  // not be longer than width * height, or the copy runs past the pixels.
  for (std::size_t i = 0; i < colours.size(); ++i) {
    std::copy(colours[i].begin(), colours[i].end(), bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(i * 4));
  }
  // CheckOpaque is not called here; a test that depends on the opaque flag or the opaque runs
  // calls it on the result.
  return bitmap;
}

class RasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override { raster.Clear(target.Bounds(), {0, 0, 0, 1}); }
  Bitmap target{8, 8};
  // Must stay below target: members are built in the order they are declared, and this one is
  // built on the bitmap.
  Rasterizer raster{target};
};

TEST_F(RasterizerTest, AFilledRectangleBlendsOverWhatIsThereAndCoversFractionalEdgesByTheirShare) {
  // The rectangle spans x 2 to 4.5 and y 2 to 4. Inside, 255 * 0.5 gives 128 after rounding;
  // column 4 is covered by half, so 255 * 0.5 * 0.5 gives 64.
  raster.FillRect({2.0f, 2.0f, 2.5f, 2.0f}, {1, 0, 0, 0.5f});
  EXPECT_EQ(At(target, 2, 2), (std::array<int, 4>{128, 0, 0, 255})) << "inside: half red over black";
  EXPECT_EQ(At(target, 4, 3)[0], 64) << "the right column is half covered";
  EXPECT_EQ(At(target, 5, 3)[0], 0) << "past the right edge";
  EXPECT_EQ(At(target, 2, 4)[0], 0) << "the bottom edge is exclusive";
}

TEST_F(RasterizerTest, NothingIsDrawnOutsideTheClip) {
  // The clip is x, y, width, height, so it keeps columns 0 to 2 and column 3 is the first one
  // outside.
  raster.SetClip(PixelRect{0, 0, 3, 8});
  raster.FillRect({0, 0, 8, 8}, {1, 1, 1, 1});
  EXPECT_EQ(At(target, 2, 5)[0], 255);
  EXPECT_EQ(At(target, 3, 5)[0], 0);
  raster.SetClip(std::nullopt);
  raster.FillRect({0, 0, 8, 8}, {0, 1, 0, 1});
  EXPECT_EQ(At(target, 7, 7)[1], 255) << "lifting the clip draws everywhere again";
}

TEST_F(RasterizerTest, AScaledPictureIsFilteredBilinearlyBetweenItsPixels) {
  // Two pixels, black and white, stretched over eight: a ramp, not two blocks.
  Bitmap picture = Picture(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
  // Each source pixel becomes four wide. Taken at pixel centres, target x = 3 falls at 3.5 / 4 =
  // 0.875 in the picture, 0.375 of the way from the black centre at 0.5 to the white one at 1.5,
  // so about 96. The loose bounds of 40 and 215 rule out two flat blocks without fixing the
  // rounding.
  raster.DrawImage(picture, {0, 0, 2, 1}, {0, 0, 8, 1}, 0.0f, {1, 1, 1, 1});
  EXPECT_EQ(At(target, 0, 0)[0], 0);
  EXPECT_EQ(At(target, 7, 0)[0], 255);
  for (int x = 1; x < 8; ++x) EXPECT_GE(At(target, x, 0)[0], At(target, x - 1, 0)[0]) << x;
  EXPECT_GT(At(target, 3, 0)[0], 40);
  EXPECT_LT(At(target, 3, 0)[0], 215);
}

TEST_F(RasterizerTest, ASpriteOfASheetNeverSamplesItsNeighbours) {
  // A red sprite beside a green one; the red one drawn big must show no green at its edge.
  Bitmap sheet = Picture(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}});
  // Target x = 7 falls at 7.5 / 8 = 0.94 in the sheet, past the red pixel's centre at 0.5. Without
  // a clamp to the source rectangle the filter would mix in about 44 percent of the green
  // neighbour.
  raster.DrawImage(sheet, {0, 0, 1, 1}, {0, 0, 8, 8}, 0.0f, {1, 1, 1, 1});
  EXPECT_EQ(At(target, 7, 4), (std::array<int, 4>{255, 0, 0, 255}));
}

// A wide upright draw fills its rows several pixels at a time; drawn one column at a time (each column its
// own clip) every pixel goes alone. Both must give the same pixels: translucent and opaque pictures, tinted
// or not, a sprite whose right edge is clamped, a run of odd length.
struct WideDraw {
  // Becomes the last part of the test's name, so it has to be unique within the suite and made of
  // letters and digits.
  const char* name;
  bool translucent;
  Rgba tint;
  FloatRect source;
};

class RasterizerWideDrawTest : public ::testing::TestWithParam<WideDraw> {};

TEST_P(RasterizerWideDrawTest, GivesThePixelsOfTheSameDrawDoneColumnByColumn) {
  const WideDraw& draw = GetParam();
  Bitmap picture(9, 5);
  for (int i = 0; i < 9 * 5; ++i) {
    const std::uint8_t alpha = draw.translucent ? static_cast<std::uint8_t>((i * 53) % 256) : 255;
    for (int c = 0; c < 3; ++c) {
      // The remainder by alpha + 1 keeps every colour at or below its alpha, as premultiplied
      // pixels require. For i = 5 the translucent alpha is 265 % 256 = 9 and red is 155 % 10 = 5.
      // The sum is done in int, so an alpha of 255 gives 256 and not zero.
      picture.pixels[static_cast<std::size_t>(i * 4 + c)] = static_cast<std::uint8_t>((i * 31 + c * 70) % (alpha + 1));
    }
    picture.pixels[static_cast<std::size_t>(i * 4 + 3)] = alpha;
  }
  // Has to follow the loop, since it judges the pixels as they are at the time of the call.
  picture.CheckOpaque();
  Bitmap backdrop(40, 12);
  for (std::size_t i = 0; i < backdrop.pixels.size(); ++i) backdrop.pixels[i] = static_cast<std::uint8_t>(i * 7);
  // Runs after the loop above, which also wrote the alpha bytes; the frame under the draw has to
  // be opaque.
  for (std::size_t i = 3; i < backdrop.pixels.size(); i += 4) backdrop.pixels[i] = 255;
  // Spans x 1.25 to 37.75 and y 0.5 to 11.5, so all four edges cut through pixels and still lie
  // inside the 40 x 12 frame.
  const FloatRect where{1.25f, 0.5f, 36.5f, 11.0f};

  Bitmap whole = backdrop;
  Rasterizer(whole).DrawImage(picture, draw.source, where, 0.0f, draw.tint);
  Bitmap columns = backdrop;
  Rasterizer byColumn(columns);
  // The clips are one pixel wide and do not overlap, so a translucent pixel is blended once here,
  // just as in the whole draw.
  for (int x = 0; x < columns.width; ++x) {
    byColumn.SetClip(PixelRect{x, 0, 1, columns.height});
    byColumn.DrawImage(picture, draw.source, where, 0.0f, draw.tint);
  }
  // Without this, two draws that both did nothing would pass the comparison below.
  EXPECT_NE(whole.pixels, backdrop.pixels);
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) ASSERT_EQ(At(whole, x, y), At(columns, x, y)) << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Draws, RasterizerWideDrawTest,
                         ::testing::Values(WideDraw{"OpaquePlain", false, {1, 1, 1, 1}, {0, 0, 9, 5}},
                                           WideDraw{"OpaqueFaded", false, {1, 1, 1, 0.6f}, {0, 0, 9, 5}},
                                           WideDraw{
                                               "TranslucentTinted", true, {0.9f, 0.4f, 1, 0.8f}, {0.5f, 0, 8.5f, 5}},
                                           WideDraw{"SpriteClampedRight", true, {1, 1, 1, 1}, {2, 1, 3, 3}}),
                         [](const ::testing::TestParamInfo<WideDraw>& info) { return std::string(info.param.name); });

// Fills drawn as one batch must give the pixels of the same fills drawn one after another, whatever the
// clip: rings of a frame (many rows meet the same narrow sides wholly, their edges fractional), overlapping
// rectangles of which one is opaque, and a batch too short for tables.
struct FillBatch {
  const char* name;
  std::vector<FloatRect> rects;
  std::vector<Rgba> colors;
};

// Makes four rectangles a ring: top, bottom, left, right. The upright sides start below the top
// and stop above the bottom, so no corner is blended twice. For 90 x 140 and thickness 2.5 the
// first ring's left side is {0, 2.5, 2.5, 135}. The rings must fit: nothing stops w or h from
// going negative when there are too many.
std::vector<FloatRect> Rings(float width, float height, int rings, float thickness) {
  std::vector<FloatRect> rects;
  for (int i = 0; i < rings; ++i) {
    const float inset = static_cast<float>(i) * thickness;
    const float w = width - 2 * inset;
    const float h = height - 2 * inset;
    rects.push_back({inset, inset, w, thickness});
    rects.push_back({inset, inset + h - thickness, w, thickness});
    rects.push_back({inset, inset + thickness, thickness, h - 2 * thickness});
    rects.push_back({inset + w - thickness, inset + thickness, thickness, h - 2 * thickness});
  }
  return rects;
}

std::vector<Rgba> Fading(std::size_t count) {
  std::vector<Rgba> colors;
  for (std::size_t i = 0; i < count; ++i) {
    // Integer division gives the four sides of a ring one shared fade. The divisor is one more
    // than the number of rings, so the innermost stays visible: with 48 fills the last ring has
    // fade 1 - 11 / 13 = 0.15 and alpha of about 0.02.
    const float fade = 1.0f - static_cast<float>(i / 4) / static_cast<float>(count / 4 + 1);
    colors.push_back({1.0f, 1.0f, 0.97f, 0.95f * fade * fade});
  }
  return colors;
}

class RasterizerFillBatchTest : public ::testing::TestWithParam<FillBatch> {};

TEST_P(RasterizerFillBatchTest, GivesThePixelsOfTheFillsDrawnOneAfterAnother) {
  const FillBatch& batch = GetParam();
  Bitmap backdrop(90, 140);
  for (std::size_t i = 0; i < backdrop.pixels.size(); ++i)
    backdrop.pixels[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
  // Partly translucent, so the alpha channel's tables count too.
  for (std::size_t i = 3; i < backdrop.pixels.size(); i += 4) backdrop.pixels[i] |= 0xC0;
  const std::vector<std::optional<PixelRect>> clips = {std::nullopt, PixelRect{0, 40, 30, 90},
                                                       PixelRect{70, 0, 20, 140}, PixelRect{5, 3, 80, 20}};
  Bitmap batched = backdrop;
  // One rasterizer serves all clips and passes, so whatever it keeps between draws is put to the
  // test when the clip changes. It was built on batched, which is why that bitmap is refilled by
  // assignment and not replaced by a new one.
  Rasterizer together(batched);
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip ? std::to_string(clip->x) + "," + std::to_string(clip->y) : "no clip");
    Bitmap expected = backdrop;
    Rasterizer oneByOne(expected);
    oneByOne.SetClip(clip);
    // Indexes both lists together, so a batch needs a colour for each rectangle.
    for (std::size_t i = 0; i < batch.rects.size(); ++i) oneByOne.FillRect(batch.rects[i], batch.colors[i]);
    batched = backdrop;
    together.SetClip(clip);
    // Twice: the second draw uses the tables the first one made.
    for (int pass = 0; pass < 2; ++pass) {
      // Starts again from the backdrop, or the translucent fills would be blended a second time
      // over the first pass.
      if (pass == 1) batched = backdrop;
      together.FillRects(batch.rects, batch.colors);
      // Asked only without a clip, because a clip may miss the whole batch: the two short fills
      // cover rows 10 to 19, and the second clip starts at row 40.
      if (!clip) {
        ASSERT_NE(expected.pixels, backdrop.pixels) << "the fills draw something";
      }
      for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) ASSERT_EQ(At(batched, x, y), At(expected, x, y)) << x << ", " << y;
      }
    }
  }
}

// Rings gives four rectangles a ring, so 12 rings go with Fading(48) and 9 with Fading(36). In the
// overlapping batch the opaque green lies over the first red fill and partly under the last blue
// one, so a change in the order of the fills would show.
INSTANTIATE_TEST_SUITE_P(
    Batches, RasterizerFillBatchTest,
    ::testing::Values(FillBatch{"FadingRings", Rings(90.0f, 140.0f, 12, 2.5f), Fading(48)},
                      FillBatch{"RingsAtFractionalPlaces", Rings(87.3f, 139.1f, 9, 1.7f), Fading(36)},
                      FillBatch{"OverlappingWithAnOpaqueOne",
                                {{3.5f, 0.0f, 10.25f, 140.0f},
                                 {8.0f, 10.0f, 4.5f, 120.0f},
                                 {60.2f, 20.0f, 1.6f, 100.0f},
                                 {10.0f, 5.5f, 40.0f, 130.0f}},
                                {{1, 0, 0, 0.5f}, {0, 1, 0, 1}, {0.2f, 0.4f, 1, 0.3f}, {0, 0, 1, 0.25f}}},
                      FillBatch{"TooFewRowsForTables",
                                {{0.5f, 10.0f, 3.0f, 9.5f}, {80.0f, 10.0f, 3.0f, 9.5f}},
                                {{1, 1, 1, 0.6f}, {1, 1, 1, 0.6f}}}),
    [](const ::testing::TestParamInfo<FillBatch>& info) { return std::string(info.param.name); });

TEST_F(RasterizerTest, TheTintMultipliesTheColoursAndTheAlphaFades) {
  Bitmap white = Picture(1, 1, {{255, 255, 255, 255}});
  // Red is 255 * 1 * 0.5 = 128 and green 255 * 0.5 * 0.5 = 64, both rounded. Alpha stays 255
  // because the half that the fade lets through is the opaque black below.
  raster.DrawImage(white, {0, 0, 1, 1}, {0, 0, 8, 8}, 0.0f, {1, 0.5f, 0, 0.5f});
  EXPECT_EQ(At(target, 4, 4), (std::array<int, 4>{128, 64, 0, 255}));
}

TEST_F(RasterizerTest, APictureTurnedAQuarterClockwiseCarriesItsTopToTheRight) {
  // Top half red, bottom half blue, in a 2 x 2 picture drawn over the whole target.
  Bitmap picture = Picture(2, 2, {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});
  // Positive degrees turn clockwise, about the middle of the target rectangle, so the square still
  // covers the whole target afterwards.
  raster.DrawImage(picture, {0, 0, 2, 2}, {0, 0, 8, 8}, 90.0f, {1, 1, 1, 1});
  EXPECT_GT(At(target, 7, 4)[0], 200) << "the top is now on the right";
  EXPECT_GT(At(target, 0, 4)[2], 200) << "the bottom is now on the left";
}

// A turned picture's places worked out eight pixels at a time must give the pixels of the plain loop:
// small and large angles, upside down, shrunk and enlarged, a sprite of a sheet, tinted and faded, clipped.
struct TurnedDraw {
  const char* name;
  float degrees;
  FloatRect source;
  FloatRect target;
  Rgba tint;
};

class RasterizerTurnedDrawTest : public ::testing::TestWithParam<TurnedDraw> {
 protected:
  // The switch is static and outlives the test, so it is put back on whatever way the test ended.
  void TearDown() override { Rasterizer::UseWideTurnedRows(true); }
};

TEST_P(RasterizerTurnedDrawTest, GivesThePixelsOfThePlainLoop) {
  const TurnedDraw& draw = GetParam();
  Bitmap picture(23, 17);
  for (int i = 0; i < 23 * 17; ++i) {
    // Transparent in a corner, translucent in places, opaque elsewhere.
    const int x = i % 23;
    const int y = i / 23;
    // The corner test comes first and wins over the pattern: i = 5 is at (5, 0) and stays
    // transparent, while i = 10 at (10, 0) gets 410 % 256 = 154.
    const std::uint8_t alpha = x + y < 6 ? 0 : (i % 5 == 0 ? static_cast<std::uint8_t>(i * 41 % 256) : 255);
    for (int c = 0; c < 3; ++c) {
      picture.pixels[static_cast<std::size_t>(i * 4 + c)] = static_cast<std::uint8_t>((i * 29 + c * 80) % (alpha + 1));
    }
    picture.pixels[static_cast<std::size_t>(i * 4 + 3)] = alpha;
  }
  picture.CheckOpaque();
  Bitmap backdrop(64, 56);
  for (std::size_t i = 0; i < backdrop.pixels.size(); ++i) backdrop.pixels[i] = static_cast<std::uint8_t>(i * 11);
  for (std::size_t i = 3; i < backdrop.pixels.size(); i += 4) backdrop.pixels[i] = 255;
  // The second clip is 29 pixels wide, which is three groups of eight and five left over, so the
  // end of a row is tried as well.
  for (const std::optional<PixelRect>& clip : {std::optional<PixelRect>{}, std::optional<PixelRect>{{7, 5, 29, 40}}}) {
    Bitmap plain = backdrop;
    Bitmap wide = backdrop;
    // Set before the rasterizer is made and used, and switched over before the second one;
    // otherwise both draws would take the same route and the comparison would prove nothing.
    Rasterizer::UseWideTurnedRows(false);
    Rasterizer plainRaster(plain);
    plainRaster.SetClip(clip);
    plainRaster.DrawImage(picture, draw.source, draw.target, draw.degrees, draw.tint);
    Rasterizer::UseWideTurnedRows(true);
    Rasterizer wideRaster(wide);
    wideRaster.SetClip(clip);
    wideRaster.DrawImage(picture, draw.source, draw.target, draw.degrees, draw.tint);
    ASSERT_NE(plain.pixels, backdrop.pixels);
    for (int y = 0; y < plain.height; ++y) {
      for (int x = 0; x < plain.width; ++x) ASSERT_EQ(At(wide, x, y), At(plain, x, y)) << x << ", " << y;
    }
  }
}

// The sprite's source ends at x 15.5 and y 11.5, well inside the 23 x 17 picture, so reading past
// its edge would bring in pixels of its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Draws, RasterizerTurnedDrawTest,
    ::testing::Values(
        TurnedDraw{"ASmallRecoil", 8.14f, {0, 0, 23, 17}, {9.3f, 11.6f, 40.2f, 29.7f}, {1, 1, 1, 1}},
        TurnedDraw{"ShrunkAndSteep", -61.0f, {0, 0, 23, 17}, {20.5f, 18.25f, 15.0f, 11.0f}, {1, 1, 1, 1}},
        TurnedDraw{"UpsideDownAndTinted", 183.5f, {0, 0, 23, 17}, {4.0f, 6.0f, 50.0f, 40.0f}, {0.9f, 0.5f, 0.2f, 0.7f}},
        TurnedDraw{"ASpriteOfASheet", 33.0f, {3.5f, 2.0f, 12.0f, 9.5f}, {12.0f, 10.0f, 36.0f, 30.0f}, {1, 1, 1, 0.5f}}),
    [](const ::testing::TestParamInfo<TurnedDraw>& info) { return std::string(info.param.name); });

TEST_F(RasterizerTest, APicturePlacedPixelOnPixelKeepsEveryPixelAsItIs) {
  // Opaque and half-transparent pixels, copied to (2, 3) at their own size.
  Bitmap picture = Picture(3, 1, {{10, 20, 30, 255}, {200, 100, 50, 255}, {64, 0, 0, 128}});
  picture.CheckOpaque();
  EXPECT_FALSE(picture.opaque);
  // The third pixel is already premultiplied, so over black its red stays 64. Multiplying by alpha
  // once more would give 32.
  raster.DrawImage(picture, {0, 0, 3, 1}, {2, 3, 3, 1}, 0.0f, {1, 1, 1, 1});
  EXPECT_EQ(At(target, 2, 3), (std::array<int, 4>{10, 20, 30, 255}));
  EXPECT_EQ(At(target, 3, 3), (std::array<int, 4>{200, 100, 50, 255}));
  EXPECT_EQ(At(target, 4, 3)[0], 64) << "premultiplied red over black";
  EXPECT_EQ(At(target, 5, 3)[0], 0) << "nothing beyond it";
  // An opaque picture, faded: blended, not copied.
  Bitmap white =
      Picture(2, 2, {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}});
  white.CheckOpaque();
  EXPECT_TRUE(white.opaque);
  // Pixel (1, 1) is still black here, as the first picture touched only row 3, so half of white
  // gives 128.
  raster.DrawImage(white, {0, 0, 2, 2}, {0, 0, 2, 2}, 0.0f, {1, 1, 1, 0.5f});
  EXPECT_EQ(At(target, 1, 1)[0], 128);
}

TEST_F(RasterizerTest, TrianglesFillOnlyTheirInside) {
  Bitmap white = Picture(1, 1, {{255, 255, 255, 255}});
  // The lower-left half of the target.
  const std::vector<render::TexturedVertex> triangle{{0, 0, 0.5f, 0.5f}, {8, 8, 0.5f, 0.5f}, {0, 8, 0.5f, 0.5f}};
  // The edge from (0, 0) to (8, 8) is the line y = x. Pixel (1, 6) lies below it, inside the
  // triangle, and (6, 1) above it.
  raster.DrawTriangles(white, triangle, white.Bounds(), {1, 1, 1, 1});
  EXPECT_EQ(At(target, 1, 6)[0], 255);
  EXPECT_EQ(At(target, 6, 1)[0], 0);
}

// A tile with rounded corners: opaque inside, soft at the corners and at its edge columns, as the mode
// tiles and panels are; colours vary so that sampling mistakes show.
Bitmap RoundedTile(int width, int height) {
  Bitmap tile(width, height);
  const int radius = std::min(width, height) / 3;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // How far x lies outside the span between the corner centres, and 0 within it. For width 31
      // the radius is 17 / 3 = 5, so x = 0 gives 5, x = 10 gives 0 and x = 30 gives 5.
      const int dx = std::max({0, radius - x, x - (width - 1 - radius)});
      const int dy = std::max({0, radius - y, y - (height - 1 - radius)});
      // Compares squared distances, so no root is needed; zero or less is inside the curve. At (0,
      // 4) it is 25 + 1 - 25 = 1, which gives alpha 215; at the very corner it is 25, and the
      // alpha is held at 0.
      const int outside = dx * dx + dy * dy - radius * radius;
      const std::uint8_t alpha = outside <= 0 ? 255 : static_cast<std::uint8_t>(std::max(0, 255 - outside * 40));
      std::uint8_t* p = tile.Row(y) + x * 4;
      p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % (alpha + 1));
      p[1] = static_cast<std::uint8_t>((x * 5 + y * 53) % (alpha + 1));
      p[2] = static_cast<std::uint8_t>((x * 71) % (alpha + 1));
      p[3] = alpha;
    }
  }
  tile.CheckOpaque();
  return tile;
}

Bitmap Noise(int width, int height, unsigned seed) {
  Bitmap noise(width, height);
  for (std::size_t i = 0; i < noise.pixels.size(); ++i) {
    // Unsigned arithmetic wraps round by definition, so a seed gives the same noise everywhere.
    // The bytes are taken from bit 16 up, because the low bits of such a generator repeat after a
    // few steps.
    seed = seed * 1103515245u + 12345u;
    noise.pixels[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(seed >> 16);
  }
  // Set by hand, which holds because every alpha byte above was written as 255.
  noise.opaque = true;
  return noise;
}

TEST(BitmapTest, EachRowKnowsItsLongestRunOfOpaquePixels) {
  Bitmap row = Picture(6, 2,
                       {{0, 0, 0, 255},
                        {0, 0, 0, 10},
                        {0, 0, 0, 255},
                        {0, 0, 0, 255},
                        {0, 0, 0, 255},
                        {0, 0, 0, 0},
                        {0, 0, 0, 0},
                        {0, 0, 0, 0},
                        {0, 0, 0, 0},
                        {0, 0, 0, 0},
                        {0, 0, 0, 0},
                        {0, 0, 0, 0}});
  row.CheckOpaque();
  EXPECT_FALSE(row.opaque);
  // The run is half open: pixels 2, 3 and 4 are opaque, so right is 5. The single opaque pixel at
  // 0 is the shorter run and is not reported.
  EXPECT_EQ(row.OpaqueRun(0).left, 2);
  EXPECT_EQ(row.OpaqueRun(0).right, 5);
  EXPECT_TRUE(row.OpaqueRun(1).Empty());
  EXPECT_TRUE(row.OpaqueRun(7).Empty()) << "no such row";
  Bitmap unknown(3, 3);
  EXPECT_TRUE(unknown.OpaqueRun(1).Empty()) << "not checked: nothing is known to be opaque";
}

// Placements of a tile over a noisy frame: scaled up and down, at fractional positions, partly outside.
struct Placement {
  FloatRect source;
  FloatRect target;
  Rgba tint;
};

std::vector<Placement> Placements(const Bitmap& tile) {
  std::vector<Placement> placements;
  unsigned seed = 7;
  // Takes 16 bits of the seed and scales them to low..high, both ends included. The seed starts at
  // 7 on each call, so a tile gets the same placements every time.
  auto next = [&seed](float low, float high) {
    seed = seed * 1103515245u + 12345u;
    return low + (high - low) * static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
  };
  const Rgba tints[] = {{1, 1, 1, 1}, {0.5f, 0.8f, 1, 1}, {1, 1, 1, 0.7f}};
  for (int i = 0; i < 300; ++i) {
    const float width = next(8.0f, 70.0f);
    const float height = next(6.0f, 40.0f);
    // Every fifth placement draws an inner part, {2, 1, 27, 15} for a 31 x 17 tile. Tints go round
    // in threes, so within 15 placements each tint meets both kinds of source.
    const FloatRect source =
        i % 5 == 0 ? FloatRect{2, 1, static_cast<float>(tile.width) - 4, static_cast<float>(tile.height) - 2}
                   : FloatRect{0, 0, static_cast<float>(tile.width), static_cast<float>(tile.height)};
    placements.push_back({source, {next(-10.0f, 50.0f), next(-8.0f, 30.0f), width, height}, tints[i % 3]});
  }
  // Pixel on pixel, copied rather than filtered.
  placements.push_back({{0, 0, static_cast<float>(tile.width), static_cast<float>(tile.height)},
                        {3, 2, static_cast<float>(tile.width), static_cast<float>(tile.height)},
                        {1, 1, 1, 1}});
  return placements;
}

TEST(RasterizerOpaqueRunsTest, KnowingWhichPixelsAreOpaqueChangesNoPixel) {
  const Bitmap tile = RoundedTile(31, 17);
  Bitmap unknown = tile;
  // Takes away only the knowledge of the runs; the pixels stay equal, so any difference in the
  // result comes from how the runs are used.
  unknown.opaqueRuns.clear();
  for (const Placement& place : Placements(tile)) {
    Bitmap known = Noise(64, 40, 3);
    Bitmap reference = known;
    Rasterizer(known).DrawImage(tile, place.source, place.target, 0.0f, place.tint);
    Rasterizer(reference).DrawImage(unknown, place.source, place.target, 0.0f, place.tint);
    ASSERT_EQ(known.pixels, reference.pixels)
        << place.target.x << ", " << place.target.y << " " << place.target.width << " x " << place.target.height;
  }
}

TEST(RasterizerOpaqueRunsTest, WhatATileCoversIsNotPaintedUnderItAndTheResultIsTheSame) {
  const Bitmap tile = RoundedTile(31, 17);
  const Bitmap background = Noise(64, 40, 11);
  const Bitmap under = RoundedTile(23, 29);
  long covered = 0;
  for (const Placement& place : Placements(tile)) {
    // What a window paints in a repainted rectangle: the backdrop, a background copied pixel on pixel, a
    // picture, then the tile on top.
    auto paint = [&](Bitmap& frame, const render::Cover* cover) {
      Rasterizer raster(frame);
      raster.SetClip(PixelRect{2, 1, 58, 36});
      raster.SetCover(cover);
      raster.Clear(frame.Bounds(), {0.1f, 0.1f, 0.2f, 1});
      raster.DrawImage(background, {0, 0, 64, 40}, {0, 0, 64, 40}, 0.0f, {1, 1, 1, 1});
      raster.DrawImage(under, {0, 0, 23, 29}, {5.5f, 3.25f, 40, 30}, 0.0f, {1, 1, 1, 1});
      // The cover must be lifted before the tile is drawn, or the tile would be held back from the
      // very pixels it is meant to fill.
      raster.SetCover(nullptr);
      raster.DrawImage(tile, place.source, place.target, 0.0f, place.tint);
    };
    Bitmap frame(64, 40);
    Rasterizer measuring(frame);
    // The same clip as in paint, so that the cover is measured for the area the tile will really
    // be drawn in.
    measuring.SetClip(PixelRect{2, 1, 58, 36});
    render::Cover cover;
    measuring.CoverOf(tile, place.source, place.target, place.tint, cover);
    if (place.tint.a < 1.0f) {
      EXPECT_EQ(cover.Area(), 0) << "a faded tile hides nothing";
    }
    covered += cover.Area();

    Bitmap skipped(64, 40);
    // Both frames start from the same odd value, so a pixel wrongly skipped shows up as a
    // difference, while those outside the clip stay equal.
    std::fill(skipped.pixels.begin(), skipped.pixels.end(), std::uint8_t{77});
    Bitmap reference = skipped;
    paint(skipped, &cover);
    paint(reference, nullptr);
    ASSERT_EQ(skipped.pixels, reference.pixels)
        << place.target.x << ", " << place.target.y << " " << place.target.width << " x " << place.target.height;
    // The covered pixels were really left alone until the tile came.
    Bitmap underOnly(64, 40);
    std::fill(underOnly.pixels.begin(), underOnly.pixels.end(), std::uint8_t{77});
    Rasterizer raster(underOnly);
    raster.SetCover(&cover);
    raster.Clear(underOnly.Bounds(), {0.1f, 0.1f, 0.2f, 1});
    long untouched = 0;
    for (int y = 0; y < 40; ++y) {
      // The clear colour has alpha 1 and writes 255, so an alpha of 77 marks a pixel that was left
      // alone.
      for (int x = 0; x < 64; ++x) untouched += At(underOnly, x, y)[3] == 77 ? 1 : 0;
    }
    ASSERT_EQ(untouched, cover.Area());
  }
  // Covers that were always empty would pass every check above; this total, about 66 pixels a
  // placement on average, shows that something was hidden.
  EXPECT_GT(covered, 20000) << "the tiles hid a good share of what was under them";
}

TEST(BitmapTest, PremultipliedPixelsComeBackStraightAndAReducedCopyAveragesItsArea) {
  const std::uint8_t straight[] = {200, 100, 50, 128, 0, 0, 0, 0};
  Bitmap bitmap = Bitmap::FromStraight(straight, 2, 1);
  // 200 * 128 / 255 rounds to 100. Going back, 100 * 255 / 128 is about 199, which is why the
  // straight values are compared within 1.
  EXPECT_EQ(At(bitmap, 0, 0), (std::array<int, 4>{100, 50, 25, 128}));
  const auto back = bitmap.ToStraight();
  EXPECT_NEAR(back[0], 200, 1);
  EXPECT_NEAR(back[1], 100, 1);
  // A pixel with alpha 0 has no colour to divide back out, so only its alpha is checked.
  EXPECT_EQ(back[4 + 3], 0);

  Bitmap checker = Picture(2, 2, {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}});
  Bitmap reduced = checker.Reduced(1, 1);
  ASSERT_EQ(reduced.width, 1);
  // Two white and two black pixels average 127.5, so rounding either way is accepted.
  EXPECT_NEAR(At(reduced, 0, 0)[0], 128, 1);
}

}  // namespace

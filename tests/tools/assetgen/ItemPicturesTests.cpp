/*
 * Draws items from styles made by hand and checks the finished canvases by size, visible bounds
 * and pixels. A style names a kind and can set named colours; a kind the drawing function doesn't
 * know is refused with an exception. The gun tests also compare the small list picture with the
 * large one for the gun screen, which must match once scaled.
 */
#include "tools/assetgen/pictures/ItemPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace content::generator;

TEST(AssetGenItemPicturesTest, AKindTheFamilyDoesNotDrawIsRefused) {
  ItemStyle style;
  style.kind = "banana";
  EXPECT_THROW(DrawTaser(style), std::invalid_argument);
  EXPECT_THROW(DrawGun(style), std::invalid_argument);
  EXPECT_THROW(DrawBomb(style), std::invalid_argument);
  EXPECT_THROW(DrawHairClipper(style), std::invalid_argument);
  EXPECT_THROW(DrawItem(4, style), std::invalid_argument);
}

TEST(AssetGenItemPicturesTest, AnItemSitsInTheMiddleOfItsSquareWithinTheMargin) {
  ItemStyle style;
  style.kind = "sniper";
  const Canvas picture = DrawGun(style);
  ASSERT_EQ(picture.Width(), PREVIEW_SIZE);
  ASSERT_EQ(picture.Height(), PREVIEW_SIZE);
  const Box visible = picture.VisibleBounds();
  EXPECT_GE(visible.left, PREVIEW_MARGIN - 1.0f);
  EXPECT_LE(visible.right, PREVIEW_SIZE - PREVIEW_MARGIN + 1.0f);
  EXPECT_NEAR(visible.Center().x, PREVIEW_SIZE / 2.0f, 1.0f);
  EXPECT_NEAR(visible.Center().y, PREVIEW_SIZE / 2.0f, 1.0f);
}

// The gun screen's picture is the list picture drawn afresh at its own size: shrunk back, it is the same
// picture, with the barrel's end (where the flare is placed) in the same place.
TEST(AssetGenItemPicturesTest, TheGunScreensPictureIsTheListPictureDrawnLarger) {
  for (const char* kind : {"pistol", "sniper", "machine-gun"}) {
    ItemStyle style;
    style.kind = kind;
    const Canvas list = DrawGun(style);
    const Canvas large = DrawGunGamePicture(style);
    ASSERT_EQ(large.Width(), GUN_GAME_PICTURE_SIZE) << kind;
    ASSERT_EQ(large.Height(), GUN_GAME_PICTURE_SIZE) << kind;
    const float scale = static_cast<float>(GUN_GAME_PICTURE_SIZE) / static_cast<float>(PREVIEW_SIZE);
    const Box small = list.VisibleBounds();
    const Box big = large.VisibleBounds();
    // Bounds of the large picture are brought back to list size, so the 1.5 is in list pixels.
    EXPECT_NEAR(big.left / scale, small.left, 1.5f) << kind;
    EXPECT_NEAR(big.right / scale, small.right, 1.5f) << kind;
    EXPECT_NEAR(big.top / scale, small.top, 1.5f) << kind;
    EXPECT_NEAR(big.bottom / scale, small.bottom, 1.5f) << kind;
    const Canvas shrunk = large.Resized(PREVIEW_SIZE, PREVIEW_SIZE);
    // Adds up alpha differences alone, so a change of colour inside the outline isn't noticed.
    // Dividing by the area of the visible box gives a mean per pixel.
    double difference = 0.0;
    for (int y = 0; y < PREVIEW_SIZE; ++y) {
      for (int x = 0; x < PREVIEW_SIZE; ++x) difference += std::abs(shrunk.Pixel(x, y).a - list.Pixel(x, y).a);
    }
    // Only the edges differ, by their anti-aliasing.
    EXPECT_LT(difference / (small.Width() * small.Height()), 0.03) << kind;
  }
}

TEST(AssetGenItemPicturesTest, ColoursOfTheStyleChangeThePicture) {
  ItemStyle red;
  red.kind = "dynamite";
  red.colors["body"] = Rgba::Hex("#e0342b");
  ItemStyle green = red;
  green.colors["body"] = Rgba::Hex("#30c040");
  // Mean colour of the visible part: each pixel counts by its alpha, and dividing by the summed
  // alpha undoes the weighting. A canvas with nothing on it would give 0 / 0.
  auto meanOfVisible = [](const Canvas& canvas) {
    Rgba sum{0, 0, 0, 0};
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        const Rgba p = canvas.Pixel(x, y);
        sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
      }
    }
    return Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1.0f};
  };
  const Rgba a = meanOfVisible(DrawBomb(red));
  const Rgba b = meanOfVisible(DrawBomb(green));
  // The two body colours differ by (0xe0 - 0x30) / 255 = 0.69 in red, so 0.1 leaves room for parts
  // that keep their colour.
  EXPECT_GT(a.r, b.r + 0.1f);
  EXPECT_GT(b.g, a.g + 0.1f);
}

}  // namespace

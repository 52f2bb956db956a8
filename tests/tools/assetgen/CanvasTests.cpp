#include "tools/assetgen/drawing/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace content::generator;

TEST(AssetGenCanvasTest, AFilledCircleIsSolidInsideClearOutsideAndHalfCoveredOnItsEdge) {
  Canvas canvas(40, 40);
  canvas.Fill(Shape::Circle({20.5f, 20.5f}, 10), Rgba::Hex("#ff0000"));
  EXPECT_FLOAT_EQ(canvas.Pixel(20, 20).a, 1.0f);
  EXPECT_FLOAT_EQ(canvas.Pixel(20, 20).r, 1.0f);
  EXPECT_FLOAT_EQ(canvas.Pixel(29, 20).a, 1.0f);
  EXPECT_NEAR(canvas.Pixel(30, 20).a, 0.5f, 1e-4);  // its centre lies on the edge
  EXPECT_FLOAT_EQ(canvas.Pixel(31, 20).a, 0.0f);
  EXPECT_FLOAT_EQ(canvas.Pixel(2, 2).a, 0.0f);
}

// The fill looks at one point per block to skip blocks clear of the edge; the result must be what
// looking at every pixel gives, even for shapes with holes and many parts.
TEST(AssetGenCanvasTest, BlockSkippingGivesTheSameCoverageAsEveryPixelLookedAt) {
  std::vector<Shape> parts;
  for (int i = 0; i < 12; ++i) {
    parts.push_back(Shape::Rect({20.0f + static_cast<float>(i) * 13.0f, 60.0f + static_cast<float>(i % 3) * 20.0f},
                                {10.0f, 70.0f}, 3.0f, static_cast<float>(i) * 17.0f));
  }
  const Shape shape = (UnionOf(parts) | Shape::Ellipse({90, 90}, {70, 30})) - Shape::Circle({90, 90}, 17);
  for (float feather : {1.0f, 9.0f}) {
    Canvas canvas(180, 180);
    canvas.Fill(shape, WHITE, FillOptions{1.0f, feather});
    for (int y = 0; y < 180; ++y) {
      for (int x = 0; x < 180; ++x) {
        const float expected = std::clamp(0.5f - shape.Distance({x + 0.5f, y + 0.5f}) / feather, 0.0f, 1.0f);
        ASSERT_NEAR(canvas.Pixel(x, y).a, expected, 1e-5f) << x << "," << y << " feather " << feather;
      }
    }
  }
}

TEST(AssetGenCanvasTest, NormalBlendLaysColourOverAndAddBrightens) {
  Canvas canvas(4, 4, Rgba::Hex("#000080"));
  canvas.Fill(Shape::Span(0, 0, 4, 4), Rgba::Hex("#ff0000"), 0.5f);
  EXPECT_NEAR(canvas.Pixel(1, 1).r, 0.5f, 1e-3);
  EXPECT_NEAR(canvas.Pixel(1, 1).b, 0.25f, 2e-3);
  Canvas glow(4, 4, Rgba::Hex("#404040"));
  glow.Fill(Shape::Span(0, 0, 4, 4), Rgba::Hex("#404040"), FillOptions{1.0f, 1.0f, Blend::Add});
  EXPECT_NEAR(glow.Pixel(1, 1).g, 128.0f / 255.0f, 1e-3);
}

TEST(AssetGenCanvasTest, CenteredMovesTheVisiblePartToTheMiddleAndShrinksOnlyWhatDoesNotFit) {
  Canvas small(100, 100);
  small.Fill(Shape::Span(5, 5, 25, 15), WHITE);
  const Canvas centred = small.Centered(100, 100, 10);
  const Box box = centred.VisibleBounds();
  EXPECT_FLOAT_EQ(box.Width(), 20.0f);
  EXPECT_FLOAT_EQ(box.Height(), 10.0f);
  EXPECT_FLOAT_EQ(box.Center().x, 50.0f);
  EXPECT_FLOAT_EQ(box.Center().y, 50.0f);

  Canvas wide(100, 100);
  wide.Fill(Shape::Span(0, 40, 100, 60), WHITE);
  const Box shrunk = wide.Centered(100, 100, 10).VisibleBounds();
  EXPECT_LE(shrunk.Width(), 81.0f);
  EXPECT_GE(shrunk.left, 9.0f);
}

// Shapes, gradients, feathers and layers are all given in design units and drawn `scale` times larger.
TEST(AssetGenCanvasTest, ADrawingScaleDrawsTheSameDrawingLarger) {
  auto draw = [](Canvas& canvas) {
    canvas.Fill(Shape::Span(4, 4, 16, 12), Paint::Linear({4, 0}, {16, 0}, Rgba::Hex("#000000"), Rgba::Hex("#ffffff")));
    canvas.Fill(Shape::Circle({10, 15}, 2), WHITE, FillOptions{1.0f, 3.0f});
    Canvas dot(2, 2, Rgba::Hex("#ff0000"));
    canvas.Draw(dot, 16, 16);
  };
  Canvas small(20, 20);
  draw(small);
  Canvas large(60, 60);
  large.SetDrawingScale(3.0f);
  draw(large);
  // The span runs from 4 to 16 design units: 12 to 48 pixels, its gradient across them (the layer ends at 54).
  const Box box = large.VisibleBounds();
  EXPECT_NEAR(box.left, 12.0f, 1.0f);
  EXPECT_NEAR(box.right, 54.0f, 1.0f);
  EXPECT_NEAR(large.Pixel(13, 20).r, small.Pixel(4, 6).r, 0.05f);
  EXPECT_NEAR(large.Pixel(46, 20).r, small.Pixel(15, 6).r, 0.05f);
  // The feathered circle's soft edge widens with it: half covered at the same design distance.
  EXPECT_NEAR(large.Pixel(31, 52).a, small.Pixel(10, 17).a, 0.02f);
  // The layer lands at (48, 48), three times its size.
  EXPECT_NEAR(large.Pixel(50, 50).r, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(large.Pixel(50, 50).g, 0.0f);
  EXPECT_NEAR(large.Pixel(52, 52).a, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(large.Pixel(55, 55).a, 0.0f);
}

TEST(AssetGenCanvasTest, ShrinkingAveragesAndKeepsTheMeanColour) {
  Canvas stripes(64, 64);
  for (int x = 0; x < 64; x += 2)
    stripes.Fill(Shape::Span(static_cast<float>(x), 0, static_cast<float>(x + 1), 64), WHITE);
  const Canvas shrunk = stripes.Resized(16, 16);
  for (int x = 0; x < 16; ++x) EXPECT_NEAR(shrunk.Pixel(x, 7).a, 0.5f, 0.02f);
}

TEST(AssetGenCanvasTest, MaskKeepsOnlyWhatTheMaskShows) {
  Canvas picture(10, 10, Rgba::Hex("#00ff00"));
  Canvas mask(10, 10);
  mask.Fill(Shape::Span(0, 0, 5, 10), WHITE);
  picture.MaskWith(mask);
  EXPECT_FLOAT_EQ(picture.Pixel(2, 5).a, 1.0f);
  EXPECT_FLOAT_EQ(picture.Pixel(7, 5).a, 0.0f);
}

TEST(AssetGenCanvasTest, BytesAreStraightAlphaRgba) {
  Canvas canvas(1, 1);
  canvas.Fill(Shape::Span(0, 0, 1, 1), Rgba::Hex("#ff0000"), 0.5f);
  const auto bytes = canvas.ToRgba8();
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[3], 128);
}

}  // namespace

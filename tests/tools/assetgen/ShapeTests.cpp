/*
 * Checks signed-distance shapes by asking for the distance at chosen points and comparing it with
 * a value worked out by hand: negative inside, positive outside. The table covers basic shapes,
 * the |, - and & operators, and moving, growing, scaling and mirroring. Separate tests cover a
 * union of many parts and the bounds after a turn or a scaling.
 */
#include "tools/assetgen/drawing/Shape.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace {

using content::generator::Shape;
using content::generator::Vec;

struct DistanceCase {
  std::string name;
  Shape shape;
  Vec point;
  float distance;
};

class AssetGenShapeDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(AssetGenShapeDistanceTest, SignedDistanceIsNegativeInsideAndExactNearTheEdge) {
  EXPECT_NEAR(GetParam().shape.Distance(GetParam().point), GetParam().distance, 0.05f) << GetParam().name;
}

// Rect takes its centre and full size, so {20, 10} reaches 10 and 5 from the middle. For the
// rounded corner the arc's centre is (5, 5); the point (10, 10) is 7.0711 away, and less the
// radius of 5 that gives 2.0711. A ring of radius 10 and width 2 has its inner edge at 9.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AssetGenShapeDistanceTest,
    ::testing::Values(DistanceCase{"circle centre", Shape::Circle({10, 10}, 5), {10, 10}, -5},
                      DistanceCase{"circle outside", Shape::Circle({10, 10}, 5), {20, 10}, 5},
                      DistanceCase{"rect side", Shape::Rect({0, 0}, {20, 10}), {0, 8}, 3},
                      DistanceCase{"rect inside", Shape::Rect({0, 0}, {20, 10}), {0, 0}, -5},
                      DistanceCase{"rounded corner", Shape::Rect({0, 0}, {20, 20}, 5), {10, 10}, 2.0711f},
                      DistanceCase{"turned rect", Shape::Rect({0, 0}, {20, 4}, 0, 90), {0, 9}, -1},
                      DistanceCase{"turned rect outside", Shape::Rect({0, 0}, {20, 4}, 0, 90), {5, 0}, 3},
                      DistanceCase{"ellipse end", Shape::Ellipse({0, 0}, {10, 5}), {12, 0}, 2},
                      DistanceCase{"ellipse side", Shape::Ellipse({0, 0}, {10, 5}), {0, 7}, 2},
                      DistanceCase{"triangle inside", Shape::Polygon({{0, 0}, {10, 0}, {0, 10}}), {2, 2}, -2},
                      DistanceCase{"triangle outside", Shape::Polygon({{0, 0}, {10, 0}, {0, 10}}), {-3, 5}, 3},
                      DistanceCase{"capsule", Shape::Capsule({0, 0}, {10, 0}, 2), {5, 5}, 3},
                      DistanceCase{"ring hole", Shape::Ring({0, 0}, 10, 2), {0, 0}, 9},
                      DistanceCase{"union", Shape::Circle({0, 0}, 2) | Shape::Circle({10, 0}, 2), {7, 0}, 1},
                      DistanceCase{"subtract", Shape::Circle({0, 0}, 10) - Shape::Circle({0, 0}, 5), {0, 0}, 5},
                      DistanceCase{"intersect", Shape::Circle({0, 0}, 10) & Shape::Rect({0, 0}, {4, 40}), {0, 9}, -1},
                      DistanceCase{"grown", Shape::Circle({0, 0}, 2).Grown(3), {6, 0}, 1},
                      DistanceCase{"moved", Shape::Circle({0, 0}, 2).Moved({5, 5}), {5, 5}, -2},
                      DistanceCase{"scaled", Shape::Circle({0, 0}, 2).Scaled(2, {0, 0}), {6, 0}, 2},
                      DistanceCase{"mirrored", Shape::Circle({2, 0}, 1).MirroredX(0), {-2, 0}, -1},
                      DistanceCase{"nothing", Shape::None(), {0, 0}, 1e9f}),
    [](const auto& info) {
      std::string name = info.param.name;
      // GoogleTest allows only letters, digits and underscores, so "circle centre" becomes
      // circle_centre. The cast is needed because isalnum is undefined for most negative values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(AssetGenShapeTest, UnionOfManyGivesTheNearestPartAndSkipsNoneThatMatter) {
  std::vector<Shape> parts;
  for (int i = 0; i < 20; ++i) parts.push_back(Shape::Circle({static_cast<float>(i) * 10.0f, 0.0f}, 2.0f));
  const Shape all = content::generator::UnionOf(parts);
  // Points run past both ends of the row, whose centres lie from 0 to 190, so the outermost parts
  // are tried too.
  for (float x = -15.0f; x < 210.0f; x += 3.7f) {
    for (float y : {-6.0f, 0.0f, 1.5f, 9.0f}) {
      float nearest = 1e9f;
      for (const Shape& part : parts) nearest = std::min(nearest, part.Distance({x, y}));
      ASSERT_FLOAT_EQ(all.Distance({x, y}), nearest) << x << "," << y;
    }
  }
}

TEST(AssetGenShapeTest, BoundsHoldTheShapeAfterTurningAndScaling) {
  const Shape turned = Shape::Rect({50, 50}, {40, 10}).Rotated(45, {50, 50});
  // A 40 x 10 box turned by 45 degrees is (40 + 10) / sqrt(2), about 35.4, wide.
  EXPECT_NEAR(turned.Bounds().Width(), 50.0f / std::sqrt(2.0f), 0.5f);
  // Scaling about the origin moves the centre from 10 to 30 and stretches the radius to 15, giving
  // 15 to 45.
  const Shape scaled = Shape::Circle({10, 10}, 5).Scaled(3, {0, 0});
  EXPECT_NEAR(scaled.Bounds().left, 15.0f, 1e-4);
  EXPECT_NEAR(scaled.Bounds().right, 45.0f, 1e-4);
}

}  // namespace

/*
 * Checks how a rectangle gets its place on the canvas from its anchors, pivot, size, position and
 * scale, and how screen points map to that canvas. A table of cases covers one rectangle directly
 * on the canvas; the later tests cover nesting, the setters that work out size and position, and
 * other screen shapes. Expected rectangles are in canvas units with the origin at the bottom left,
 * and rely on the fixture starting with a 1080 x 2340 canvas.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UICanvas.h"
#include "support/EngineFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One rectangle and where it must land. sizeBeyondAnchors is added to the span between the
// anchors: with anchors from 0 to 1 across 1080 units, -40 gives a width of 1040, while anchors
// that meet in a point make it the whole size.
struct LayoutCase {
  std::string name;
  Vec2 anchorMin, anchorMax, pivot, sizeBeyondAnchors, anchoredPosition;
  float scale;
  Rect expected;  // on the 1080 x 2340 canvas, origin bottom-left
};

class RectLayoutTest : public testsupport::EngineTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, LaysOutAgainstTheCanvas) {
  const LayoutCase& layout = GetParam();
  SceneObject& object = SceneObject::Create("Rect");
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = layout.anchorMin;
  rect.anchorMax = layout.anchorMax;
  rect.pivot = layout.pivot;
  rect.sizeBeyondAnchors = layout.sizeBeyondAnchors;
  rect.anchoredPosition = layout.anchoredPosition;
  object.GetTransform().localScale = {layout.scale, layout.scale, 1};
  ExpectRect(rect.CanvasRect(), layout.expected);
}

// In the top left case the anchors meet at (0, 2340), the offset of (20, -30) puts the pivot at
// (20, 2310), and a height of 150 below it gives y = 2160. Scaling the centred 100 by 2 gives 200
// around (540, 1170), so x is 540 - 100 = 440. The names end up in the test names, so gtest needs
// them unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"StretchedOverTheWholeCanvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, {0, 0, 1080, 2340}},
        LayoutCase{"CentredWithAFixedSize",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {200, 100},
                   {0, 0},
                   1,
                   {440, 1120, 200, 100}},
        LayoutCase{
            "TopLeftCornerWithItsPivotThere", {0, 1}, {0, 1}, {0, 1}, {300, 150}, {20, -30}, 1, {20, 2160, 300, 150}},
        LayoutCase{
            "BottomBarStretchedInsetAndRaised", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 10}, 1, {20, 10, 1040, 200}},
        LayoutCase{"PivotAtTheTopRightHangsDownLeft",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {1, 1},
                   {100, 100},
                   {0, 0},
                   1,
                   {440, 1070, 100, 100}},
        LayoutCase{"ScaleGrowsAroundThePivot",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 100},
                   {0, 0},
                   2,
                   {440, 1070, 200, 200}},
        LayoutCase{"ScaleAroundABottomLeftPivotGrowsUpAndRight",
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {100, 50},
                   {10, 10},
                   3,
                   {10, 10, 300, 150}}),
    [](const auto& info) { return info.param.name; });

class RectTransformTest : public testsupport::EngineTest {};

TEST_F(RectTransformTest, ChildIsLaidOutInsideItsScaledParent) {
  SceneObject& parent = SceneObject::Create("Parent");
  auto& parentRect = parent.AddComponent<RectTransform>();
  parentRect.sizeBeyondAnchors = {400, 400};
  parent.GetTransform().localScale = {0.5f, 0.5f, 1};

  // An object without a rectangle in between does not change the layout.
  SceneObject& group = SceneObject::Create("Group", &parent);
  SceneObject& child = SceneObject::Create("Child", &group);
  auto& childRect = child.AddComponent<RectTransform>();
  childRect.anchorMin = {0, 0};
  childRect.anchorMax = {1, 1};
  // The insets are in the parent's own units, before its scale: 400 - 20 = 380 wide, halved to
  // 190, and each inset of 10 becomes 5 on the canvas.
  childRect.SetOffsetMin({10, 10});
  childRect.SetOffsetMax({-10, -10});

  ExpectRect(parentRect.CanvasRect(), {440, 1070, 200, 200});
  ExpectRect(childRect.CanvasRect(), {445, 1075, 190, 190});
  EXPECT_EQ(childRect.ParentRect(), &parentRect);
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
  auto& rect = SceneObject::Create("Rect").AddComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  // The pivot is off centre so that a setter which changed the size without also correcting the
  // position would move the opposite edge.
  rect.pivot = {0.25f, 0.75f};
  rect.SetOffsetMin({30, 40});
  rect.SetOffsetMax({-50, -60});
  ExpectRect(rect.CanvasRect(), {30, 40, 1000, 2240});

  // Left goes from 30 to 0 and bottom from 40 to 0 while right and top stay, so the width grows to
  // 1030 and the height to 2280.
  rect.SetOffsetMin({0, 0});
  EXPECT_EQ(rect.OffsetMax(), (Vec2{-50, -60}));
  ExpectRect(rect.CanvasRect(), {0, 0, 1030, 2280});
}

TEST_F(RectTransformTest, FillParentClearsEveryOffset) {
  SceneObject& parent = SceneObject::Create("Parent");
  parent.AddComponent<RectTransform>().sizeBeyondAnchors = {600, 800};
  auto& rect = SceneObject::Create("View", &parent).AddComponent<RectTransform>();
  rect.sizeBeyondAnchors = {10, 10};
  rect.anchoredPosition = {77, -12};
  rect.FillParent();
  EXPECT_EQ(rect.anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(rect.anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(rect.pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(rect.OffsetMin(), (Vec2{0, 0}));
  EXPECT_EQ(rect.OffsetMax(), (Vec2{0, 0}));
  ExpectRect(rect.CanvasRect(), {240, 770, 600, 800});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheStretch) {
  auto& rect = SceneObject::Create("Scroller").AddComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0.5f};
  // The anchors already span half of 2340, so a height of 1000 needs 1000 - 1170 = -170 beyond
  // them.
  rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 1000);
  rect.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 500);
  EXPECT_NEAR(rect.CanvasRect().height, 1000, 1e-3f);
  EXPECT_NEAR(rect.CanvasRect().width, 500, 1e-3f);
  EXPECT_NEAR(rect.sizeBeyondAnchors.y, 1000 - 1170, 1e-3f);
}

TEST_F(RectTransformTest, CanvasIsAlwaysTheReferenceWidthAndFollowsTheScreenShape) {
  Eng().SetScreenSize(2160, 4680);
  ExpectRect(engine::UICanvas::CanvasRect(), {0, 0, 1080, 2340});
  Eng().SetScreenSize(1080, 1920);
  ExpectRect(engine::UICanvas::CanvasRect(), {0, 0, 1080, 1920});

  Eng().SetScreenSize(540, 1170);
  // This screen is half the canvas in both directions: x is 100 * 2, and y is flipped before it is
  // scaled, (1170 - 170) * 2 = 2000.
  const Vec2 canvas = engine::UICanvas::ScreenToCanvas({100, 170});
  EXPECT_NEAR(canvas.x, 200, 1e-3f);
  EXPECT_NEAR(canvas.y, 2000, 1e-3f) << "window y grows downwards, canvas y upwards";
  const Vec2 back = engine::UICanvas::CanvasToScreen(canvas);
  EXPECT_NEAR(back.x, 100, 1e-3f);
  EXPECT_NEAR(back.y, 170, 1e-3f);
}

}  // namespace

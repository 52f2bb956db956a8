/*
 * Checks the components that fit a layout to the screen's proportions, plus a few small sizing and
 * placing helpers. The ratio tests set a screen size, give a component its three reference values
 * and then either call Adapt() directly or let activation or a frame trigger it, after which they
 * read the rectangle or transform back. Reference values must be set before the component acts,
 * since it writes its result at that moment. Expected numbers come from linear blending between
 * reference shapes, clamped at both ends.
 */
#include <gtest/gtest.h>

#include "app/ui/AutoFitParent.h"
#include "app/ui/PictureRatio.h"
#include "app/ui/PositionBaseOnBannerType.h"
#include "app/ui/PositionBaseOnScreenRatio.h"
#include "app/ui/RectSizeBaseOnScreenRatio.h"
#include "app/ui/RectTransformSizeBaseOnscreenRatio.h"
#include "app/ui/ScaleBaseOnScreenRatio.h"
#include "app/ui/ScaleScrollerOnScreenRatio.h"
#include "app/ui/ScreenAdapter/ScaleBaseOnScreenRatio.h"
#include "app/ui/dp2px.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

// The three reference results are far apart so that a wrong branch shows up at once. With
// AT_UNFOLDED at zero, a blend from 16:9 towards unfolded is simply AT_169 scaled by what remains
// of the way.
const Vec3 AT_169{100, 200, 1};
const Vec3 AT_FOLDED{300, 600, 3};
const Vec3 AT_UNFOLDED{0, 0, 0};

struct ScreenCase {
  int width;
  int height;
  Vec3 expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ScreenCase. It makes a failing case read as "832x2268" instead of a dump of bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.width << "x" << screen.height; }

class ScreenRatioBlendTest : public testsupport::EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenRatioBlendTest, ThePositionFollowsTheScreensShape) {
  Eng().SetScreenSize(GetParam().width, GetParam().height);
  auto& object = engine::SceneObject::Create("Element");
  auto& rect = object.AddComponent<engine::RectTransform>();
  // Values() has to come before Adapt(), which writes the blended position straight away, so no
  // frame needs to run.
  object.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(AT_169, AT_FOLDED, AT_UNFOLDED).Adapt();
  // anchoredPosition has only x and y; the blend of z is covered by the midpoint test below.
  EXPECT_NEAR(rect.anchoredPosition.x, GetParam().expected.x, 0.1f);
  EXPECT_NEAR(rect.anchoredPosition.y, GetParam().expected.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenRatioBlendTest,
    ::testing::Values(ScreenCase{1080, 1920, AT_169}, ScreenCase{1920, 1080, AT_169},            // either orientation
                      ScreenCase{832, 2268, AT_FOLDED}, ScreenCase{500, 2268, AT_FOLDED},        // taller is clamped
                      ScreenCase{1768, 2208, AT_UNFOLDED}, ScreenCase{2000, 2000, AT_UNFOLDED},  // squarer is clamped
                      // 4:3 (1.333) is not yet the unfolded shape (1.249): 84 % of the way there.
                      ScreenCase{1536, 2048, {15.97f, 31.94f, 0.16f}},
                      ScreenCase{1000, 2252, {200, 400, 2}}));  // about midway to the folded shape

TEST(ScreenRatioMidpointTest, MidwayBetween169AndFoldedIsTheMidpoint) {
  quelmar::PositionBaseOnScreenRatio adapter;
  adapter.Values(AT_169, AT_FOLDED, AT_UNFOLDED);
  // The argument is the mean of 16/9 = 1.77778 and 2268/832 = 2.72596, so t is 0.5 and every
  // coordinate lands halfway, for example x = (100 + 300) / 2. GetValue needs neither a scene
  // object nor a screen size, which allows the tight tolerances.
  Vec3 value = adapter.GetValue(2.2518696f);
  EXPECT_NEAR(value.x, 200.0f, 1e-3f);
  EXPECT_NEAR(value.y, 400.0f, 1e-3f);
  EXPECT_NEAR(value.z, 2.0f, 1e-5f);
}

class LayoutToolsTest : public testsupport::EngineTest {};

TEST_F(LayoutToolsTest, EachMemberOfTheFamilyActsWhenEnabled) {
  Eng().SetScreenSize(832, 2268);
  auto& object = engine::SceneObject::Create("Element");
  // The object stays inactive until both components have their values; activating it is then the
  // only trigger, as Adapt() is not called for them.
  object.SetActive(false);
  auto& rect = object.AddComponent<engine::RectTransform>();
  object.AddComponent<quelmar::RectSizeBaseOnScreenRatio>().Values(AT_169, AT_FOLDED, AT_UNFOLDED);
  object.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values({1, 1, 1}, {0.5f, 0.5f, 1}, {2, 2, 1});
  object.SetActive(true);
  // 832x2268 is exactly the folded shape, so the results equal the folded values without a
  // tolerance. A size takes only x and y from the Vec3.
  EXPECT_EQ(rect.sizeBeyondAnchors, (engine::Vec2{300, 600}));
  EXPECT_EQ(object.GetTransform().localScale, (Vec3{0.5f, 0.5f, 1}));

  auto& plain = engine::SceneObject::Create("Sprite");
  plain.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values(AT_169, AT_FOLDED, AT_UNFOLDED).Adapt();
  EXPECT_EQ(plain.GetTransform().localPosition, AT_FOLDED) << "an object without a rectangle moves in 3D";

  auto& scroller = engine::SceneObject::Create("Scroller");
  auto& scrollerRect = scroller.AddComponent<engine::RectTransform>();
  // Despite its name this component changes the size of the rectangle, not the scale.
  scroller.AddComponent<quelmar::ScaleScrollerOnScreenRatio>().Values(AT_169, AT_FOLDED, AT_UNFOLDED).Adapt();
  EXPECT_EQ(scrollerRect.sizeBeyondAnchors, (engine::Vec2{300, 600}));
}

TEST_F(LayoutToolsTest, TheNativeBannerOffsetRaisesTheElement) {
  auto& object = engine::SceneObject::Create("Element");
  auto& rect = object.AddComponent<engine::RectTransform>();
  auto& adapter = object.AddComponent<quelmar::PositionBaseOnScreenRatio>();
  adapter.Values(AT_169, AT_FOLDED, AT_UNFOLDED);
  adapter._isAdaptPositionForNativeBanner = true;
  adapter._offsetPositionForNativeBanner = 90;
  Eng().SetScreenSize(1080, 1920);
  adapter.Adapt();
  // 1080x1920 gives AT_169, so y becomes 200 + 90 = 290 while x stays at 100.
  EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{100, 290}));
}

TEST_F(LayoutToolsTest, TheRectangleSizeComponentActsOnceWhenFirstActivated) {
  Eng().SetScreenSize(1768, 2208);
  auto& object = engine::SceneObject::Create("Element");
  auto& rect = object.AddComponent<engine::RectTransform>();
  auto& adapter = object.AddComponent<quelmar::RectTransformSizeBaseOnscreenRatio>();
  // This component resizes the rectangle it is handed through this weak reference, so the
  // reference has to be set before the first frame runs.
  adapter.rectTransform = rect.WeakSelf<engine::RectTransform>();
  adapter._valueAt169 = {500, 500};
  adapter._valueAtUnFolded = {700, 400};
  RunFrames(1);
  EXPECT_EQ(rect.sizeBeyondAnchors, (engine::Vec2{700, 400}));
  // A size that no reference value would produce: if the second activation resized again, the
  // rectangle would return to 700x400 and the last check would fail.
  rect.sizeBeyondAnchors = {1, 1};
  object.SetActive(false);
  object.SetActive(true);
  RunFrames(1);
  EXPECT_EQ(rect.sizeBeyondAnchors, (engine::Vec2{1, 1})) << "only the first activation resizes";
}

TEST_F(LayoutToolsTest, TheStandAloneScaleUsesTheRatioAndOneFor169To239) {
  quelmar::ScaleBaseOnScreenRatio scale;
  scale.scaleAt169 = {1, 1, 1};
  scale.scaleAt239 = {0.3f, 0.3f, 1};
  // ScaleFor takes width over height, yet the blend is linear in height over width: 20:9 gives t =
  // (20 - 16) / (23 - 16) = 4/7 and a scale of 1 - 0.7 * 4/7 = 0.6. Blending the width-over-height
  // ratios directly would give t = 0.66 instead.
  Vec3 at209 = scale.ScaleFor(1080.0f / 2400.0f);
  EXPECT_NEAR(at209.x, 1.0f - 0.7f * 4.0f / 7.0f, 1e-5f) << "t = 4/7 at 20:9";
  EXPECT_EQ(scale.ScaleFor(1080.0f / 1920.0f), scale.scaleAt169);
  EXPECT_EQ(scale.ScaleFor(2.0f / 9.0f), scale.scaleAt239) << "beyond 23:9 is clamped";
}

TEST_F(LayoutToolsTest, TheSmallLayoutTools) {
  auto& parent = engine::SceneObject::Create("Parent");
  parent.AddComponent<engine::RectTransform>().sizeBeyondAnchors = {400, 300};
  auto& child = engine::SceneObject::Create("Child", &parent);
  auto& childRect = child.AddComponent<engine::RectTransform>();
  // Starts off centre so that the later check for {0, 0} proves the position is reset along with
  // the size.
  childRect.anchoredPosition = {12, 34};
  child.AddComponent<quelmar::AutoFitParent>();
  RunFrames(1);
  EXPECT_EQ(childRect.LocalRect().width, 400.0f);
  EXPECT_EQ(childRect.LocalRect().height, 300.0f);
  EXPECT_EQ(childRect.anchoredPosition, (engine::Vec2{0, 0}));

  auto& sized = engine::SceneObject::Create("Sized");
  auto& sizedRect = sized.AddComponent<engine::RectTransform>();
  sizedRect.sizeBeyondAnchors = {77, 10};
  auto& units = sized.AddComponent<quelmar::dp2px>();
  units.dp = 50;
  units.dpi = 480;
  // Pixels are dp * dpi / 160, so 50 * 480 / 160 = 150. Only the height is written; the width of
  // 77 must survive.
  units.SetData();
  EXPECT_EQ(sizedRect.sizeBeyondAnchors, (engine::Vec2{77, 150}));

  auto& placed = sized.AddComponent<quelmar::PositionBaseOnBannerType>();
  placed.positionBannerType = 180;
  placed.positionNativeSmallType = 260;
  sizedRect.anchoredPosition = {5, 0};
  // Type 0 selects the banner position and type 1 the small native one. Only y is replaced, which
  // the x of 5 shows.
  placed.SetTypeAndRefreshPosition(0);
  EXPECT_EQ(sizedRect.anchoredPosition, (engine::Vec2{5, 180}));
  placed.SetTypeAndRefreshPosition(1);
  EXPECT_EQ(sizedRect.anchoredPosition, (engine::Vec2{5, 260}));

  quelmar::BoxCollider box;
  sized.GetTransform().localScale = {2, 3, 1};
  // The collider takes the rectangle's size times the local scale: 77 * 2 = 154 and 150 * 3 = 450.
  // The 150 comes from the dp conversion above, so this step depends on the earlier ones.
  quelmar::SetAspectRatio::ResizeCollider(&box, &sizedRect);
  EXPECT_EQ(box.size, (Vec3{154, 450, 1}));
  // No expectation follows: the check is that the call returns when there is no collider.
  quelmar::SetAspectRatio::ResizeCollider(nullptr, &sizedRect);
}

}  // namespace

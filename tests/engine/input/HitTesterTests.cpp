/*
 * Checks which object a point on the canvas hits and which control then takes the press. Each
 * table case builds a small tree of boxes and compares the name of the object Raycast returns.
 * Objects later in the tree lie on top unless a Canvas sorting order says otherwise, and those
 * that are inactive, masked off or set not to catch taps are passed over. The tests after the
 * table go on from the object hit to the control above it, including controls that are switched
 * off.
 */
#include "engine/input/HitTester.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "support/EngineFixture.h"
#include "tests/engine/input/UITreeBuilder.h"

namespace {

using engine::HitTester;
using engine::SceneObject;
using inputtest::Box;
using inputtest::WHOLE_CANVAS;

// The middle of the 1080 x 2340 canvas. The rectangles in the table are chosen to contain this
// point or to miss it.
constexpr engine::Vec2 CENTRE{540, 1170};

struct HitCase {
  std::string name;
  // A function, because the table is made before a fixture and its engine exist. The tree can be
  // built only once the test runs.
  std::function<void()> build;
  engine::Vec2 point;
  std::string expectedTopmost;  // empty: nothing catches the tap
};

class HitTestTable : public testsupport::EngineTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTestTable, FindsTheTopmostObjectThatCatchesTaps) {
  GetParam().build();
  SceneObject* hit = HitTester::Raycast(GetParam().point);
  // Raycast returns null on a miss, which becomes the empty name that the table uses for no hit.
  EXPECT_EQ(hit != nullptr ? hit->Name() : std::string(), GetParam().expectedTopmost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestTable,
    ::testing::Values(HitCase{"LaterSiblingIsOnTop",
                              [] {
                                // Both boxes cover the whole canvas, so nothing but their order in
                                // the tree can decide.
                                Box("A", WHOLE_CANVAS);
                                Box("B", WHOLE_CANVAS);
                              },
                              CENTRE, "B"},
                      HitCase{"ChildIsDrawnOverItsParent",
                              [] {
                                Box("Child", {100, 100, 800, 2000}, &Box("Parent", WHOLE_CANVAS));
                              },
                              CENTRE, "Child"},
                      HitCase{"HigherSortingOrderBeatsTreeOrder",
                              [] {
                                // A comes first in the tree and would lie under B. Its order of 10
                                // lifts it above B, which has no Canvas of its own.
                                Box("A", WHOLE_CANVAS).AddComponent<engine::Canvas>().sortingOrder = 10;
                                Box("B", WHOLE_CANVAS);
                              },
                              CENTRE, "A"},
                      HitCase{"ChildrenTakeTheirCanvasOrderAboveAHigherSiblingOfLowerOrder",
                              [] {
                                SceneObject& a = Box("A", WHOLE_CANVAS);
                                a.AddComponent<engine::Canvas>().sortingOrder = 5;
                                // Spans 400 to 700 by 1000 to 1300, around the point. It has no
                                // Canvas and takes the order 5 from A, which beats the 3 of B even
                                // though B comes later in the tree.
                                Box("A1", {400, 1000, 300, 300}, &a);
                                Box("B", WHOLE_CANVAS).AddComponent<engine::Canvas>().sortingOrder = 3;
                              },
                              CENTRE, "A1"},
                      HitCase{"InactiveObjectIsSkipped",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                Box("B", WHOLE_CANVAS).SetActive(false);
                              },
                              CENTRE, "A"},
                      HitCase{"ChildOfAnInactiveParentIsSkipped",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                SceneObject& parent = Box("Parent", WHOLE_CANVAS, nullptr, false);
                                Box("Child", WHOLE_CANVAS, &parent);
                                // The child is not switched off itself, so it has to be skipped on
                                // account of its parent.
                                parent.SetActive(false);
                              },
                              CENTRE, "A"},
                      HitCase{"CanvasGroupWithoutRaycastsLetsTapsThrough",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                SceneObject& hidden = Box("Hidden", WHOLE_CANVAS, nullptr, false);
                                // Set on the parent and not on Inside, so the switch has to reach
                                // the objects below the group.
                                hidden.AddComponent<engine::CanvasGroup>().allowsHitTests = false;
                                Box("Inside", WHOLE_CANVAS, &hidden);
                              },
                              CENTRE, "A"},
                      HitCase{"PointOutsideTheRectangleMisses",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                Box("B", {0, 0, 100, 100});
                              },
                              CENTRE, "A"},
                      HitCase{"EdgeOfTheRectangleCounts",
                              [] {
                                // The rectangle starts exactly at the point, so its lowest x and y
                                // still belong to it.
                                Box("B", {540, 1170, 100, 100});
                              },
                              CENTRE, "B"},
                      HitCase{"MaskedPartOfAChildIsNotHit",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                // The viewport ends at y = 500 and the point is at y = 1170. The
                                // cell itself contains the point, so it is the mask that keeps the
                                // cell from being hit.
                                SceneObject& viewport = Box("Viewport", {0, 0, 1080, 500}, nullptr, false);
                                viewport.AddComponent<engine::RectMask>();
                                Box("TallCell", WHOLE_CANVAS, &viewport);
                              },
                              CENTRE, "A"},
                      HitCase{"LabelsDoNotCatchTaps",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                Box("Text", WHOLE_CANVAS, nullptr, false).AddComponent<engine::Label>();
                              },
                              CENTRE, "A"},
                      HitCase{"ImageWithRaycastOffIsTransparent",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                // Decoration comes later than A and covers the same area, so it
                                // would win if its picture still caught taps.
                                Box("Decoration", WHOLE_CANVAS).GetComponent<engine::Image>()->hitTestTarget = false;
                              },
                              CENTRE, "A"},
                      HitCase{"AButtonWithoutAPictureStillCatchesTaps",
                              [] {
                                Box("A", WHOLE_CANVAS);
                                // The button alone makes its object catch taps, so an invisible
                                // tap area needs no picture.
                                Box("Bare", WHOLE_CANVAS, nullptr, false).AddComponent<engine::Button>();
                              },
                              CENTRE, "Bare"},
                      HitCase{"NothingUnderThePoint",
                              [] {
                                Box("A", {0, 0, 10, 10});
                              },
                              CENTRE, ""}),
    [](const auto& info) { return info.param.name; });

class HitTesterTest : public testsupport::EngineTest {};

TEST_F(HitTesterTest, ThePressGoesToTheNearestControlAboveTheObjectHit) {
  SceneObject& buttonObject = Box("Button", {300, 1000, 400, 300}, nullptr, false);
  auto& button = buttonObject.AddComponent<engine::Button>();
  // A child's rectangle is relative to its parent: 300 + 50 and 1000 + 50 put the icon at 350 to
  // 450 by 1050 to 1150, which contains the point (400, 1100).
  Box("Icon", {50, 50, 100, 100}, &buttonObject);
  EXPECT_EQ(HitTester::Raycast({400, 1100})->Name(), "Icon");
  // The icon is no control, so the search climbs from it to the parent that holds the button.
  EXPECT_EQ(HitTester::TopmostInteractable({400, 1100}), &button);
  EXPECT_EQ(HitTester::FindPointerHandler(*HitTester::Raycast({400, 1100})).handler, &button);
}

TEST_F(HitTesterTest, AControlThatCannotBeUsedSwallowsThePressInsteadOfPassingItOn) {
  Box("Below", WHOLE_CANVAS).AddComponent<engine::Button>();
  SceneObject& above = Box("Above", WHOLE_CANVAS);
  auto& aboveButton = above.AddComponent<engine::Button>();

  aboveButton.SetInteractable(false);
  // Below is usable and also under the point. Null rather than Below shows that a disabled control
  // ends the search, so a press cannot fall through to what it covers.
  EXPECT_EQ(HitTester::TopmostInteractable(CENTRE), nullptr);

  aboveButton.SetInteractable(true);
  // The button's own switch is on again here, so a group that is not interactable must be enough
  // to block it.
  above.AddComponent<engine::CanvasGroup>().interactable = false;
  EXPECT_EQ(HitTester::TopmostInteractable(CENTRE), nullptr);
  // Both boxes are still hit, so the null above comes from the state of the control and not from a
  // raycast that found nothing.
  EXPECT_EQ(HitTester::RaycastAll(Eng().Scenes(), CENTRE).size(), 2u);
}

}  // namespace

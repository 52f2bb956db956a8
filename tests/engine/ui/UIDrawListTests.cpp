/*
 * Checks how the UI tree is flattened into a back-to-front list, and how a list kept between
 * updates works out which parts of the screen must be drawn again. The first tests call the static
 * Collect on a small tree; the others share a fixture whose SetUp already makes the first Update.
 * They change the scene, call Update and read Damage and FullDamage, which speak of that last
 * update, while RebuildCount adds up over the list's life. The later tests set a motion tolerance,
 * under which small moves are held back until they add up or the tile stops.
 */
#include "engine/ui/UIDrawList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::UIDrawList;

class UIDrawListTest : public testsupport::EngineTest {
 protected:
  // Stretches the object over its parent, so elements overlap completely unless a test gives them
  // offsets or a size.
  static SceneObject& Rect(const char* name, SceneObject* parent = nullptr) {
    SceneObject& object = SceneObject::Create(name, parent);
    object.AddComponent<engine::RectTransform>().FillParent();
    return object;
  }
  static std::vector<std::string> Names(const std::vector<engine::UIElement>& elements) {
    std::vector<std::string> names;
    for (const auto& element : elements) names.push_back(element.object->Name());
    return names;
  }
};

TEST_F(UIDrawListTest, ListsBackToFrontBySortingOrderThenTreeOrder) {
  SceneObject& popup = Rect("Popup");
  // Popup is created first, so tree order alone would list it first. The sorting order puts it
  // after the whole Screen tree, and its child PopupPanel goes with it.
  popup.AddComponent<engine::Canvas>().sortingOrder = 3276;
  Rect("PopupPanel", &popup);
  SceneObject& screen = Rect("Screen");
  Rect("Button", &screen);
  SceneObject::Create("NoRect", &screen);
  Rect("Hidden", &screen).SetActive(false);
  // NoRect is left out for having no RectTransform and Hidden for being inactive, so four of the
  // six objects remain.
  EXPECT_EQ(Names(UIDrawList::Collect()), (std::vector<std::string>{"Screen", "Button", "Popup", "PopupPanel"}));
}

TEST_F(UIDrawListTest, CarriesTheGroupsOpacityAndSwitchesAndTheMasksClip) {
  SceneObject& view = Rect("View");
  auto& group = view.AddComponent<engine::CanvasGroup>();
  group.alpha = 0.5f;
  group.interactable = false;
  SceneObject& panel = Rect("Panel", &view);
  // This group sets alpha alone. The opacities multiply down the tree, 0.5 * 0.5 = 0.25 at Cell,
  // and the outer group's interactable = false still reaches Cell through this one.
  panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  panel.AddComponent<engine::RectMask>();
  panel.GetComponent<engine::RectTransform>()->SetOffsetMin({100, 100});
  // Offsets are measured from the parent: Panel begins at (100, 100), so Cell begins 50 outside it
  // at (50, 50). The point (75, 75) is therefore in the cell but cut off by the mask.
  Rect("Cell", &panel).GetComponent<engine::RectTransform>()->SetOffsetMin({-50, -50});

  const auto elements = UIDrawList::Collect();
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[2].object->Name(), "Cell");
  EXPECT_FLOAT_EQ(elements[2].alpha, 0.25f);
  EXPECT_FALSE(elements[2].interactionAllowed);
  EXPECT_TRUE(elements[2].raycastsAllowed);
  ASSERT_TRUE(elements[2].clipped);
  // The order is View, Panel, Cell, so index 1 is the element that owns the mask.
  EXPECT_EQ(elements[2].clipRect, elements[1].canvasRect);
  EXPECT_FALSE(elements[2].Contains({75, 75})) << "inside the cell, outside its mask";
  EXPECT_TRUE(elements[2].Contains({150, 150}));
}

// A retained list over a small screen: a backdrop and two tiles side by side, one with a label.
class RetainedDrawListTest : public UIDrawListTest {
 protected:
  void SetUp() override {
    UIDrawListTest::SetUp();
    screen = &Rect("Screen");
    screen->AddComponent<engine::Image>();
    left = &Tile("Left", {100, 100});
    right = &Tile("Right", {700, 100});
    right->AddComponent<engine::Label>().text = "Go";
    // Gets the first update, with its full damage and its rebuild, out of the way. A test that
    // expects no new rebuild therefore looks for a count of 1.
    list.Update(Eng().Scenes());
  }
  SceneObject& Tile(const char* name, engine::Vec2 corner) {
    SceneObject& tile = Rect(name, screen);
    auto* rect = tile.GetComponent<engine::RectTransform>();
    // With anchors and pivot at zero, anchoredPosition is the tile's lowest corner and
    // sizeBeyondAnchors its whole size. Left covers 100 to 300 on both axes; Right covers x 700 to
    // 900 and y 100 to 300.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = corner;
    rect->sizeBeyondAnchors = {200, 200};
    tile.AddComponent<engine::Image>();
    return tile;
  }
  // Finds an element by its object, because indices shift when objects are added, hidden or
  // reordered. A miss is recorded as a failure and the first element returned just to have a
  // reference, so the list must not be empty.
  const engine::UIElement& Element(const std::vector<engine::UIElement>& elements, const SceneObject& object) {
    for (const auto& element : elements) {
      if (element.object == &object) return element;
    }
    ADD_FAILURE() << object.Name() << " is not in the list";
    return elements.front();
  }

  UIDrawList list;
  SceneObject* screen = nullptr;
  SceneObject* left = nullptr;
  SceneObject* right = nullptr;
};

TEST_F(RetainedDrawListTest, AStillScreenHasNoDamageAndIsNotWalkedAfresh) {
  EXPECT_TRUE(list.FullDamage()) << "the first update draws everything";
  list.Update(Eng().Scenes());
  list.Update(Eng().Scenes());
  EXPECT_FALSE(list.FullDamage());
  EXPECT_TRUE(list.Damage().empty());
  EXPECT_EQ(list.RebuildCount(), 1u);
}

TEST_F(RetainedDrawListTest, AChangedColourDamagesOnlyThatTile) {
  left->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
  list.Update(Eng().Scenes());
  ASSERT_EQ(list.Damage().size(), 1u);
  const engine::Rect damage = list.Damage()[0];
  // These are opposite corners of the left tile, so one rectangle holding both holds the whole
  // tile.
  EXPECT_TRUE(damage.Contains({100, 100}) && damage.Contains({300, 300}));
  EXPECT_FALSE(damage.Contains({700, 200})) << "the other tile is left alone";
}

TEST_F(RetainedDrawListTest, AMovedTileDamagesWhereItWasAndWhereItIs) {
  // The tile goes from y 100..300 to y 1000..1200, so its centre moves from (200, 200) to (200,
  // 1100), the two points looked for below.
  left->GetComponent<engine::RectTransform>()->anchoredPosition = {100, 1000};
  const auto& elements = list.Update(Eng().Scenes());
  EXPECT_EQ(Element(elements, *left).canvasRect, (engine::Rect{100, 1000, 200, 200}));
  bool oldPlace = false;
  bool newPlace = false;
  // The flags are gathered over the whole list, so the test does not depend on how the damage is
  // split or ordered. The point inside the right tile must be in none of the rectangles.
  for (const auto& rect : list.Damage()) {
    oldPlace = oldPlace || rect.Contains({200, 200});
    newPlace = newPlace || rect.Contains({200, 1100});
    EXPECT_FALSE(rect.Contains({800, 200}));
  }
  EXPECT_TRUE(oldPlace && newPlace);
  EXPECT_EQ(list.RebuildCount(), 1u) << "a move is not a change of shape";
}

TEST_F(RetainedDrawListTest, ChangedTextAndHidingDamageTheirTile) {
  right->GetComponent<engine::Label>()->text = "Stop";
  list.Update(Eng().Scenes());
  ASSERT_FALSE(list.Damage().empty());
  EXPECT_TRUE(list.Damage()[0].Contains({800, 200}));

  // Once hidden, the tile has no element in the new list, so the damage has to come from where it
  // was drawn before.
  right->SetActive(false);
  const auto& elements = list.Update(Eng().Scenes());
  EXPECT_EQ(elements.size(), 2u);
  ASSERT_FALSE(list.Damage().empty()) << "the hole it leaves is repainted";
  EXPECT_TRUE(list.Damage()[0].Contains({800, 200}));
}

TEST_F(RetainedDrawListTest, ParentMovesReachChildrenEvenWhileTheyWereInactive) {
  left->SetActive(false);
  // This update drops the left tile from the list, so the parent's move below is taken in while
  // the tile is not part of it.
  list.Update(Eng().Scenes());
  screen->GetComponent<engine::RectTransform>()->anchoredPosition = {50, 0};
  list.Update(Eng().Scenes());
  left->SetActive(true);
  const auto& elements = list.Update(Eng().Scenes());
  EXPECT_EQ(Element(elements, *left).canvasRect, left->GetComponent<engine::RectTransform>()->CanvasRect());
  // The tile's own 100 plus the parent's 50. A rectangle remembered from before the hiding would
  // still say 100.
  EXPECT_EQ(Element(elements, *left).canvasRect.x, 150.0f);
}

TEST_F(RetainedDrawListTest, ANewObjectRebuildsAndRepaintsOnlyWhereItIs) {
  Tile("Third", {400, 600});
  const auto& elements = list.Update(Eng().Scenes());
  // The second rebuild, after the one in SetUp. A rebuild alone does not force a full repaint: the
  // new tile, from (400, 600) to (600, 800), is the only damage.
  EXPECT_EQ(list.RebuildCount(), 2u);
  EXPECT_EQ(elements.size(), 4u);
  ASSERT_FALSE(list.FullDamage()) << "what was drawn before is still drawn as it was";
  ASSERT_EQ(list.Damage().size(), 1u);
  EXPECT_TRUE(list.Damage()[0].Contains({500, 700}));
  EXPECT_FALSE(list.Damage()[0].Contains({200, 200})) << "the other tiles are left alone";
  EXPECT_FALSE(list.Damage()[0].Contains({800, 200}));
}

TEST_F(RetainedDrawListTest, AnObjectDestroyedLeavesItsHoleRepaintedAndNothingElse) {
  left->Destroy();
  Eng().RunFrame();
  const auto& elements = list.Update(Eng().Scenes());
  EXPECT_EQ(elements.size(), 2u);
  ASSERT_FALSE(list.FullDamage());
  ASSERT_EQ(list.Damage().size(), 1u);
  EXPECT_TRUE(list.Damage()[0].Contains({200, 200}));
  EXPECT_FALSE(list.Damage()[0].Contains({800, 200}));
}

// Whether anything drawn before the right tile (the screen, the left tile) changed: what a window needs
// to keep the pixels under a changing veil.
TEST_F(RetainedDrawListTest, KnowsWhetherAnythingDrawnUnderAnElementChanged) {
  // One change and the answer expected for the right tile. The steps run in order on the same
  // scene and list, so their effects pile up.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool underRight;
  };
  const std::vector<Step> steps = {
      {"nothing", [] {}, false},
      {"the right tile's own colour",
       [&] {
         right->GetComponent<engine::Image>()->color = {0, 1, 0, 0.5f};
       },
       false},
      {"an overlay's rectangle",
       [&] {
         // This rectangle covers the left tile, yet the answer stays false: an area invalidated
         // from outside is not a change to an element.
         list.Invalidate({0, 0, 500, 500});
       },
       false},
      {"the left tile's colour",
       [&] {
         // The two tiles do not overlap, x 100 to 300 against 700 to 900, so the answer follows
         // drawing order and not shared area.
         left->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
       },
       true},
      {"the screen moved",
       [&] {
         screen->GetComponent<engine::RectTransform>()->anchoredPosition = {10, 0};
       },
       true},
      {"the left tile hidden", [&] { left->SetActive(false); }, true},
      {"the left tile back", [&] { left->SetActive(true); }, true},
      {"the left tile destroyed",
       [&] {
         // Must stay the last step, since the ones before it still use `left`.
         left->Destroy();
         Eng().RunFrame();
       },
       true},
  };
  for (const Step& step : steps) {
    step.change();
    const auto& elements = list.Update(Eng().Scenes());
    // Each step has its own update, so the answer covers that change alone. Hiding, restoring and
    // destroying a tile must also get by without a full repaint.
    ASSERT_FALSE(list.FullDamage()) << step.what;
    EXPECT_EQ(list.ChangedUnder(Element(elements, *right)), step.underRight) << step.what;
  }
  right->GetComponent<engine::Image>()->color = {0, 0, 1, 1};
  const auto& elements = list.Update(Eng().Scenes());
  EXPECT_FALSE(list.ChangedUnder(Element(elements, *screen))) << "a change over an element is not under it";
}

TEST_F(RetainedDrawListTest, ObjectsThatComeOutInAnotherOrderRepaintEverything) {
  // The left tile put after the right one: where tiles overlap, they would now stack the other way.
  left->SetParent(nullptr);
  // Coming back makes it the last child, so Screen, Left, Right becomes Screen, Right, Left. No
  // update runs between the two calls, so the list sees the new order alone.
  left->SetParent(screen);
  list.Update(Eng().Scenes());
  EXPECT_TRUE(list.FullDamage());
}

TEST_F(RetainedDrawListTest, AFadedOutViewThatLetsTapsThroughIsPassedOver) {
  // The group sits on the root, so it governs the screen and both tiles. Zero opacity is not
  // enough to drop them: hit tests must be off as well.
  auto& group = screen->AddComponent<engine::CanvasGroup>();
  group.alpha = 0.0f;
  group.allowsHitTests = false;
  EXPECT_TRUE(list.Update(Eng().Scenes()).empty());
  group.allowsHitTests = true;
  EXPECT_EQ(list.Update(Eng().Scenes()).size(), 3u) << "still hit, so still listed";
}

// The same screen with a motion tolerance of one canvas unit.
class TolerantDrawListTest : public RetainedDrawListTest {
 protected:
  void SetUp() override {
    RetainedDrawListTest::SetUp();
    // Set after the base SetUp has drawn the tiles, so motion counts from their starting places.
    list.SetMotionTolerance(1.0f);
  }
  static void MoveBy(SceneObject& tile, float dx) {
    tile.GetComponent<engine::RectTransform>()->anchoredPosition.x += dx;
  }
  bool Damaged(engine::Vec2 point) const {
    for (const auto& rect : list.Damage()) {
      if (rect.Contains(point)) return true;
    }
    return false;
  }
  // The damage holds the whole of `rect`.
  bool WhollyDamaged(const engine::Rect& rect) const {
    for (const auto& each : list.Damage()) {
      // One rectangle must hold both opposite corners. A tile covered only by several rectangles
      // together does not count.
      if (each.Contains({rect.x, rect.y}) && each.Contains({rect.XMax(), rect.YMax()})) return true;
    }
    return false;
  }
};

// A tile moved by `step` canvas units every update; `pattern` says, per update, whether it was damaged.
struct MotionCase {
  const char* name;
  float step;
  // 'D' marks an update that damages the whole tile, '.' one without damage. The length of the
  // text sets how many updates run.
  const char* pattern;
};

class MotionToleranceTest : public TolerantDrawListTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionToleranceTest, AMovingTileIsDamagedOnceItsMotionAddsUpPastTheTolerance) {
  const MotionCase& motion = GetParam();
  std::string damaged;
  for (const char* each = motion.pattern; *each != '\0'; ++each) {
    MoveBy(*left, motion.step);
    const auto& elements = list.Update(Eng().Scenes());
    EXPECT_EQ(Element(elements, *left).canvasRect, left->GetComponent<engine::RectTransform>()->CanvasRect())
        << "the list itself is always up to date (hit testing)";
    EXPECT_FALSE(Damaged({800, 200})) << "the still tile is left alone";
    // '?' means damage that misses part of the tile. No pattern contains it, so the final
    // comparison fails and shows at which update it happened.
    damaged += list.Damage().empty() ? '.' : (WhollyDamaged(Element(elements, *left).canvasRect) ? 'D' : '?');
  }
  EXPECT_EQ(damaged, motion.pattern);
}

// The tolerance of 1 must be exceeded, not just reached. In steps of 0.25 the fourth update stands
// at exactly 1.0 and is skipped, the fifth at 1.25 is drawn, and counting starts again; in steps
// of 0.5 the third, at 1.5, is drawn. Quarters and halves are exact in floating point, so rounding
// cannot blur the limit. Backwards shows that the sign of the motion does not matter.
INSTANTIATE_TEST_SUITE_P(Cases, MotionToleranceTest,
                         ::testing::Values(MotionCase{"Slow", 0.25f, "....D....D...."},
                                           MotionCase{"Medium", 0.5f, "..D..D..D"}, MotionCase{"Fast", 1.5f, "DDDDD"},
                                           MotionCase{"Backwards", -0.25f, "....D....D"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TolerantDrawListTest, ATileThatComesToRestIsDrawnWhereItIsInTheVeryNextUpdate) {
  MoveBy(*left, 0.5f);
  list.Update(Eng().Scenes());
  EXPECT_TRUE(list.Damage().empty()) << "still moving, by less than the tolerance";
  // Nothing moved before this update, which is how the list knows the tile is at rest. The 0.5
  // held back so far now becomes damage.
  const auto& elements = list.Update(Eng().Scenes());
  ASSERT_FALSE(list.Damage().empty()) << "at rest, it is drawn where it is";
  EXPECT_TRUE(WhollyDamaged(Element(elements, *left).canvasRect));
  // This point is 3.8 short of the old edge at 100 but 4.3 short of the new one at 100.5, so it
  // tells the old margin from the new.
  EXPECT_TRUE(Damaged({96.2f, 200})) << "and where it was (its old margin)";
  list.Update(Eng().Scenes());
  EXPECT_TRUE(list.Damage().empty()) << "caught up: nothing left to draw";

  MoveBy(*left, 0.5f);
  list.Update(Eng().Scenes());
  EXPECT_TRUE(list.Damage().empty()) << "the tolerance counts from where it was drawn last";
  // Called while 0.5 of motion is still held back. The full repaint settles that too, otherwise
  // the still update after it would report the tile.
  list.InvalidateAll();
  list.Update(Eng().Scenes());
  EXPECT_TRUE(list.FullDamage());
  list.Update(Eng().Scenes());
  EXPECT_TRUE(list.Damage().empty()) << "a whole repaint drew it where it is";
}

// A change to how a tile looks, made while it moves by less than the tolerance.
struct LookCase {
  const char* name;
  std::function<void(SceneObject& tile)> change;
};

class LookChangeTest : public TolerantDrawListTest, public ::testing::WithParamInterface<LookCase> {
 protected:
  void SetUp() override {
    TolerantDrawListTest::SetUp();
    // The Alpha case needs a group to change. The update below absorbs its arrival, so it cannot
    // pass for damage in the test.
    right->AddComponent<engine::CanvasGroup>();
    list.Update(Eng().Scenes());
  }
};

TEST_P(LookChangeTest, IsDamagedAtOnceEvenWhileTheTileMovesALittle) {
  MoveBy(*right, 0.25f);
  list.Update(Eng().Scenes());
  ASSERT_TRUE(list.Damage().empty());
  // Moving in the same update keeps the tile from counting as at rest, and 0.5 in all is below the
  // tolerance. The damage can then come only from the look change.
  MoveBy(*right, 0.25f);
  GetParam().change(*right);
  const auto& elements = list.Update(Eng().Scenes());
  EXPECT_TRUE(WhollyDamaged(Element(elements, *right).canvasRect));
  EXPECT_FALSE(Damaged({200, 200})) << "the other tile is left alone";
}

// Rotation counts as a look and not as motion, so even 0.1 about z is drawn at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookChangeTest,
    ::testing::Values(LookCase{"Colour",
                               [](SceneObject& tile) {
                                 tile.GetComponent<engine::Image>()->color = {1, 0, 0, 1};
                               }},
                      LookCase{"Alpha",
                               [](SceneObject& tile) { tile.GetComponent<engine::CanvasGroup>()->alpha = 0.5f; }},
                      LookCase{"Text", [](SceneObject& tile) { tile.GetComponent<engine::Label>()->text = "Stop"; }},
                      LookCase{"Rotation", [](SceneObject& tile) { tile.GetTransform().localEulerAngles.z = 0.1f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TolerantDrawListTest, APendingTileThatTouchesOtherDamageIsDamagedWholly) {
  // A badge over the left tile's edge, clear of the middle tile, which sits right beside the left one; the
  // right tile far from both.
  SceneObject& badge = Tile("Badge", {150, 280});
  // The badge spans x 150 to 190 and y 280 to 320, across the left tile's edge at y 300 but 112
  // short of the middle tile. The middle tile starts 2 past the left one's edge at x 300 and ends
  // at 502, 198 short of the right tile.
  badge.GetComponent<engine::RectTransform>()->sizeBeyondAnchors = {40, 40};
  SceneObject& middle = Tile("Middle", {302, 100});
  list.Update(Eng().Scenes());
  ASSERT_FALSE(list.Damage().empty()) << "the new tiles are drawn";

  for (SceneObject* tile : {left, &middle, right}) MoveBy(*tile, 0.25f);
  list.Update(Eng().Scenes());
  ASSERT_TRUE(list.Damage().empty());
  for (SceneObject* tile : {left, &middle, right}) MoveBy(*tile, 0.25f);
  // Each tile has moved 0.5 in all, too little to be drawn for that alone, so this colour starts
  // the damage. It reaches the left tile, whose own damage reaches the middle one across the gap.
  // A pending tile repainted only in part would show its old and new places side by side.
  badge.GetComponent<engine::Image>()->color = {0, 0, 1, 1};
  const auto& elements = list.Update(Eng().Scenes());
  EXPECT_TRUE(WhollyDamaged(Element(elements, *left).canvasRect)) << "under the badge";
  EXPECT_TRUE(Damaged({96.2f, 200})) << "from where it was drawn";
  EXPECT_TRUE(WhollyDamaged(Element(elements, middle).canvasRect)) << "touching the left tile's damage";
  EXPECT_FALSE(Damaged({800, 200})) << "the far tile still waits";

  // Drawn as they are now: at rest, only the far tile has motion left to show.
  list.Update(Eng().Scenes());
  ASSERT_FALSE(list.Damage().empty());
  EXPECT_TRUE(WhollyDamaged(Element(elements, *right).canvasRect));
  EXPECT_FALSE(Damaged({200, 200}));
  EXPECT_FALSE(Damaged({400, 200}));
}

}  // namespace

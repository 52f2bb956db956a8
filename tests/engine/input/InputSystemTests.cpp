/*
 * Checks how InputSystem turns pointer and key events into button events, list drags, finger
 * gestures and back presses. Posting just queues an event, and the next frame dispatches the queue
 * in order, so a test posts, runs a frame and then reads its counters. The finger id ties a
 * release to the press it belongs to, which keeps several fingers apart. The fixture owns the
 * input system and has to let go of it before the engine is torn down.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/input/SwipeDetector.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/UICanvas.h"
#include "support/EngineFixture.h"
#include "tests/engine/input/UITreeBuilder.h"

namespace {

using engine::Button;
using engine::SceneObject;
using engine::Vec2;
using inputtest::Box;
using inputtest::WHOLE_CANVAS;

// Counts the three events of a button.
struct ButtonProbe {
  // The handlers capture this, so a probe must stay at its address for as long as its
  // subscriptions last.
  explicit ButtonProbe(Button& button)
      : down(button.onPointerDown.Subscribe([this] { ++downs; })),
        up(button.onPointerUp.Subscribe([this] { ++ups; })),
        click(button.onClick.Subscribe([this] { ++clicks; })) {}
  // Declared ahead of the subscriptions, so the counters are set before a handler can run and are
  // destroyed after the subscriptions.
  int downs = 0, ups = 0, clicks = 0;
  engine::Subscription down, up, click;
};

class InputSystemTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    owned.reset();  // before its engine
    EngineTest::TearDown();
  }

  // Window pixels (y down) of a canvas point; the screen is the 1080 x 2340 reference.
  static Vec2 At(Vec2 canvas) { return engine::UICanvas::CanvasToScreen(canvas); }

  Button& MakeButton(const char* name, engine::Rect area) { return Box(name, area).AddComponent<Button>(); }

  // Held by pointer so that TearDown can destroy it early. A plain member would live on past
  // EngineTest::TearDown. The reference below is for the tests' use and is no longer valid after
  // that reset.
  std::unique_ptr<engine::InputSystem> owned = std::make_unique<engine::InputSystem>(Eng());
  engine::InputSystem& input = *owned;
};

TEST_F(InputSystemTest, ATapIsDispatchedInTheNextFramesInputPhaseAndClicksTheButtonUnderIt) {
  Button& button = MakeButton("Play", {100, 100, 300, 200});
  ButtonProbe probe(button);
  EXPECT_EQ(engine::InputSystem::Current(), &input);

  input.PostPointerDown(0, At({200, 200}));
  // Released 10 units away from the press in both directions, but still on the button, so it
  // counts as a click.
  input.PostPointerUp(0, At({210, 190}));
  EXPECT_EQ(probe.downs, 0) << "posting only queues";

  bool clickedBeforeComponents = false;
  // Looks at the counter in the middle of the frame: if the click is already there in the
  // Components phase, input was dispatched earlier in the same frame.
  int check =
      Eng().AddPhaseHandler(engine::FramePhase::Components, [&] { clickedBeforeComponents = probe.clicks == 1; });
  RunFrames(1);
  // The handler refers to locals of this test, so it must not stay registered after they are gone.
  Eng().RemovePhaseHandler(check);
  EXPECT_TRUE(clickedBeforeComponents);
  EXPECT_EQ(probe.downs, 1);
  EXPECT_EQ(probe.ups, 1);
  EXPECT_EQ(probe.clicks, 1);
}

TEST_F(InputSystemTest, ReleasingAwayFromThePressedButtonIsNoClickForEither) {
  Button& first = MakeButton("First", {0, 0, 500, 500});
  Button& second = MakeButton("Second", {600, 0, 400, 500});
  ButtonProbe firstProbe(first);
  ButtonProbe secondProbe(second);

  input.PostPointerDown(3, At({100, 100}));
  RunFrames(1);
  EXPECT_TRUE(first.IsPressed());
  // Lies on the second button, yet the release is reported to the first, which had the press, and
  // without a click. The second sees nothing, as no press began on it.
  input.PostPointerUp(3, At({700, 100}));
  RunFrames(1);
  EXPECT_EQ(firstProbe.ups, 1);
  EXPECT_EQ(firstProbe.clicks, 0);
  EXPECT_EQ(secondProbe.downs + secondProbe.ups + secondProbe.clicks, 0);
}

TEST_F(InputSystemTest, TwoFingersPressTwoButtonsIndependently) {
  Button& left = MakeButton("Left", {0, 0, 500, 500});
  Button& right = MakeButton("Right", {600, 0, 400, 500});
  ButtonProbe leftProbe(left);
  ButtonProbe rightProbe(right);
  input.PostPointerDown(0, At({100, 100}));
  input.PostPointerDown(1, At({700, 100}));
  // Comes in the same frame as both presses and must end just finger 0. Finger 1 still holds the
  // right button afterwards.
  input.PostPointerUp(0, At({100, 100}));
  RunFrames(1);
  EXPECT_EQ(leftProbe.clicks, 1);
  EXPECT_TRUE(right.IsPressed());
  EXPECT_EQ(input.FingersDown(), 1u);
  input.PostPointerUp(1, At({700, 100}));
  RunFrames(1);
  EXPECT_EQ(rightProbe.clicks, 1);
}

TEST_F(InputSystemTest, ACanvasGroupSwitchesOffPointerPressesButNotDirectOnes) {
  Button& button = MakeButton("Play", WHOLE_CANVAS);
  button.Object().AddComponent<engine::CanvasGroup>().interactable = false;
  ButtonProbe probe(button);
  // Goes through the queue and the hit test, where the group is consulted. Tap below acts on the
  // button directly, so the group has no say.
  input.PostTap(button.Object());
  RunFrames(1);
  EXPECT_EQ(probe.downs, 0) << "the press is swallowed, not passed beneath";
  button.Tap();
  EXPECT_EQ(probe.clicks, 1) << "code and scripts press the button itself";
}

TEST_F(InputSystemTest, TapOnAnObjectGoesToItsCentre) {
  Button& button = MakeButton("Settings", {900, 2200, 100, 100});
  ButtonProbe probe(button);
  EXPECT_TRUE(input.PostTap(button.Object()));
  // An object without a rectangle has no centre to tap, which the false return reports.
  EXPECT_FALSE(input.PostTap(SceneObject::Create("NoRect")));
  RunFrames(1);
  EXPECT_EQ(probe.clicks, 1);
}

TEST_F(InputSystemTest, AFingerOnWhatCoversTheAppReachesNothingOfItsButElsewhereItDoes) {
  // A band over the bottom 300 canvas units, as the native library's ads lie over the app.
  Button& covered = MakeButton("UnderTheAd", {0, 0, 1080, 800});
  ButtonProbe probe(covered);
  int fingersDown = 0;
  auto downs = input.onFingerDown.Subscribe([&](const engine::Finger&) { ++fingersDown; });
  // Window y grows downwards, so the band is everything at or below canvas height 300, which is
  // window y 2040 and more on a screen 2340 high.
  input.coveredAt = [](Vec2 window) { return window.y >= engine::UICanvas::CanvasToScreen({0, 300}).y; };

  EXPECT_TRUE(input.IsCovered(At({540, 100})));
  input.PostPointerDown(0, At({540, 100}));
  // The finger leaves the band here and is lifted over a clear part of the button. It still
  // reaches nothing, because the place where it went down decides for the whole stroke.
  input.PostPointerMove(0, At({540, 450}));
  input.PostPointerUp(0, At({540, 450}));
  RunFrames(1);
  EXPECT_EQ(probe.downs, 0);
  EXPECT_EQ(probe.clicks, 0);
  EXPECT_EQ(fingersDown, 0) << "gestures do not see it either";
  EXPECT_EQ(input.FingersDown(), 0u);

  EXPECT_FALSE(input.IsCovered(At({540, 450})));
  EXPECT_TRUE(input.PostTap(covered.Object())) << "its centre (540, 400) is clear of the band";
  RunFrames(1);
  EXPECT_EQ(probe.clicks, 1);
  // Counts the tap alone. The finger that began on the band is not made up for later.
  EXPECT_EQ(fingersDown, 1);
}

// A list that scrolls; its cells are buttons.
class ButtonCells : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  engine::CellTemplate cellTemplate{"Row", [](SceneObject& parent) -> engine::RecyclingListCell& {
                                      SceneObject& row = SceneObject::Create("Row", &parent);
                                      // The row gets a picture and a button, so that a press on
                                      // the list lands on a control and the test can see it being
                                      // withdrawn.
                                      row.AddComponent<engine::Image>();
                                      row.AddComponent<Button>();
                                      return row.AddComponent<engine::RecyclingListCell>();
                                    }};
  // 50 cells of 200 units make 10000, far more than the 2340 of the canvas, so the list has room
  // to scroll.
  int GetNumberOfCells(engine::RecyclingList&) override { return 50; }
  float GetCellViewSize(engine::RecyclingList&, int) override { return 200; }
  engine::RecyclingListCell* GetCellView(engine::RecyclingList& list, int, int) override {
    return &list.GetCellView(cellTemplate);
  }
};

TEST_F(InputSystemTest, AFingerThatTravelsOverAListDragsItAndWithdrawsThePress) {
  SceneObject& listObject = Box("List", WHOLE_CANVAS, nullptr, false);
  auto& list = listObject.AddComponent<engine::RecyclingList>();
  auto& cells = SceneObject::Create("Cells").AddComponent<ButtonCells>();
  list.SetDataSource(cells);
  // Has to come before GetActiveCell, which can return a row only once the cells have been made.
  list.ReloadData();
  Button* firstRow = list.GetActiveCell(0)->GetComponent<Button>();
  ButtonProbe probe(*firstRow);

  // The first row is at the top and 200 high, from 2140 to 2340, so this press lands on it.
  input.PostPointerDown(0, At({540, 2300}));
  input.PostPointerMove(0, At({540, 2310}));  // within the drag threshold: still a press
  RunFrames(1);
  EXPECT_TRUE(firstRow->IsPressed());
  input.PostPointerMove(0, At({540, 2400}));
  input.PostPointerUp(0, At({540, 2450}));
  RunFrames(1);
  EXPECT_EQ(probe.downs, 1);
  // The up event comes from the press being withdrawn as the drag begins, and the later release
  // adds no second one.
  EXPECT_EQ(probe.ups, 1);
  EXPECT_EQ(probe.clicks, 0) << "a drag is not a click";
  // The finger went from 2300 to 2450. All 150 units count, including the first 10 that were still
  // within the threshold.
  EXPECT_NEAR(list.ScrollPosition(), 150, 1e-3f) << "the content followed the finger up";
}

TEST_F(InputSystemTest, FingerUpReportsWhereTheFingerStartedAndEndedWithYGrowingUpwards) {
  std::vector<engine::Finger> released;
  auto up = input.onFingerUp.Subscribe([&](const engine::Finger& finger) { released.push_back(finger); });
  // Plain window pixels with y growing downwards, not converted by At as in the other tests.
  input.PostPointerDown(2, {100, 2000});
  input.PostPointerMove(2, {105, 2020});
  input.PostPointerUp(2, {110, 2040});
  RunFrames(1);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].fingerId, 2);
  // The y axis is flipped on the 2340 high screen: 2340 - 2000 = 340 here, and 2340 - 2040 = 300
  // at the end.
  EXPECT_EQ(released[0].startScreenPosition, (Vec2{100, 340}));
  EXPECT_EQ(released[0].screenPosition, (Vec2{110, 300}));
  // The height falls by 40 while x moves by just 10, so the swipe counts as vertical and downward.
  EXPECT_EQ(engine::SwipeDetector{}.Classify(released[0]), engine::SwipeDirection::Down);
}

TEST_F(InputSystemTest, BackKeyFiresTheBackButtonStreamInOrderWithTouches) {
  std::vector<const char*> order;
  Button& button = MakeButton("Any", WHOLE_CANVAS);
  auto clicked = button.onClick.Subscribe([&] { order.push_back("click"); });
  auto back = engine::BackButton::Subscribe([&](const auto&) { order.push_back("back"); });
  // Keys and touches share one queue, so the back press, posted first, is also handled first.
  input.PostBackKey();
  input.PostTap(button.Object());
  RunFrames(1);
  EXPECT_EQ(order, (std::vector<const char*>{"back", "click"}));
}

TEST_F(InputSystemTest, AFailingHandlerIsLoggedAndTheNextEventsStillArrive) {
  Button& button = MakeButton("Broken", WHOLE_CANVAS);
  int clicks = 0;
  auto failing = button.onClick.Subscribe([&] {
    // Counts before it throws, so a total of 2 shows that the second tap was dispatched in the
    // same frame after the first had failed.
    ++clicks;
    throw std::runtime_error("handler broke");
  });
  input.PostTap(button.Object());
  input.PostTap(button.Object());
  EXPECT_NO_THROW(RunFrames(1));
  EXPECT_EQ(clicks, 2);
  // A click is raised by the release, which is why the log names the pointer up.
  EXPECT_TRUE(log.Contains("Input: pointer up failed: handler broke"));
}

TEST_F(InputSystemTest, AHiddenPopupLetsTapsThroughAndAVisibleOneTakesThemOnItsOverlay) {
  Button& beneath = MakeButton("Beneath", WHOLE_CANVAS);
  ButtonProbe probe(beneath);

  SceneObject& root = Box("Popup", WHOLE_CANVAS, nullptr, false);
  auto& popup = root.AddComponent<engine::Popup>();
  // No animation, so the popup is up by the time the taps below arrive.
  popup.showAnimation.durationSeconds = 0;
  popup.hideOnClickOverlay = true;
  // Created before the panel and therefore under it. The tap at (540, 1170) hits the panel, which
  // spans 240 to 840 by 870 to 1470, while the one at (100, 100) reaches just the overlay.
  SceneObject& overlay = Box("Overlay", WHOLE_CANVAS, &root);
  popup.SetOverlay(overlay);
  Box("Panel", {240, 870, 600, 600}, &root);  // the content: taps on it do not reach the overlay

  // The popup's boxes come later in the tree and cover this button, so the tap gets through only
  // because the popup is hidden.
  input.PostTap(beneath.Object());
  RunFrames(1);
  EXPECT_EQ(probe.clicks, 1) << "a hidden popup catches nothing";

  popup.Show();
  RunFrames(1);
  input.PostPointerDown(0, At({540, 1170}));
  input.PostPointerUp(0, At({540, 1170}));
  RunFrames(1);
  EXPECT_TRUE(popup.IsVisible()) << "a tap on the content is not an overlay tap";
  input.PostPointerDown(0, At({100, 100}));
  input.PostPointerUp(0, At({100, 100}));
  RunFrames(1);
  // Hiding may take time of its own, so being on the way out is accepted as well.
  EXPECT_TRUE(popup.IsHiding() || popup.IsHidden());
  EXPECT_EQ(probe.clicks, 1) << "the button beneath never saw those taps";
}

}  // namespace

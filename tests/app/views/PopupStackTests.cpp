/*
 * Tests a single popup stack on its own, without the manager: the order of its entries after a
 * removal, hiding from the top down, and the top entry's right to refuse the back key. Popups are
 * created from the registered template and shown directly on a local stack.
 */
#include "app/views/PopupStack.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/views/PopupTestSupport.h"

namespace {

using quelmar::CustomUIPopup;
using quelmar::KeepCurrent;
using quelmar::PopupStack;

class PopupStackTest : public viewstest::PopupLayerTest {
 protected:
  // Uses a base order of 0, so a popup's sorting order equals its position counted from 1; the
  // third one gets 0 + 2 + 1 = 3.
  CustomUIPopup& ShowOn(PopupStack& stack) {
    CustomUIPopup* popup = CustomUIPopup::FromDatabase("SettingPopup");
    stack.ShowPopup(*popup, KeepCurrent{}, 0);
    return *popup;
  }
};

TEST_F(PopupStackTest, RemovingFromTheMiddleMovesTheFormerTopIntoTheGap) {
  PopupStack stack;
  CustomUIPopup& a = ShowOn(stack);
  CustomUIPopup& b = ShowOn(stack);
  CustomUIPopup& c = ShowOn(stack);
  EXPECT_EQ(c.CustomSortingOrder(), 3);
  stack.HidePopup(a);
  // The last entry fills the freed slot, so a, b, c becomes c, b. The order of pushing is not kept
  // after a removal from below the top.
  EXPECT_EQ(stack.Popups(), (std::vector<CustomUIPopup*>{&c, &b}));
  EXPECT_TRUE(a.IsHiding());

  stack.Remove(c);
  EXPECT_EQ(stack.Popups(), (std::vector<CustomUIPopup*>{&b}));
  EXPECT_TRUE(c.IsShowing()) << "Remove does not hide";
}

TEST_F(PopupStackTest, HideAllHidesFromTheTopDown) {
  PopupStack stack;
  std::vector<const char*> order;
  CustomUIPopup& lower = ShowOn(stack);
  CustomUIPopup& upper = ShowOn(stack);
  auto lowerHides = lower.onHideBegin.Subscribe([&] { order.push_back("lower"); });
  auto upperHides = upper.onHideBegin.Subscribe([&] { order.push_back("upper"); });
  stack.HideAll();
  EXPECT_EQ(stack.Count(), 0u);
  EXPECT_EQ(order, (std::vector<const char*>{"upper", "lower"}));
}

TEST_F(PopupStackTest, HideAllStopsAtAnEntryThatNoLongerExists) {
  PopupStack stack;
  CustomUIPopup& lower = ShowOn(stack);
  CustomUIPopup& middle = ShowOn(stack);
  CustomUIPopup& upper = ShowOn(stack);
  middle.Object().Destroy();
  RunFrames(1);
  // The walk starts at upper and hides it, then meets the destroyed middle and ends there, so
  // lower is neither hidden nor taken off.
  stack.HideAll();
  EXPECT_TRUE(upper.IsHiding());
  EXPECT_EQ(stack.Popups(), (std::vector<CustomUIPopup*>{&lower}));
  EXPECT_FALSE(lower.IsHiding());
}

TEST_F(PopupStackTest, TopHideOnAnEmptyStackOrWithTheBackKeyRefusedDoesNothing) {
  PopupStack stack;
  stack.HidePopupOnTop(true);
  stack.HidePopupOnTop(false);
  CustomUIPopup& only = ShowOn(stack);
  only.hideOnBackButton = false;
  // With true the popup's hideOnBackButton is respected and it stays; with false it is hidden
  // regardless of that setting.
  stack.HidePopupOnTop(true);
  EXPECT_EQ(stack.Count(), 1u);
  stack.HidePopupOnTop(false);
  EXPECT_EQ(stack.Count(), 0u);
  EXPECT_TRUE(only.IsHiding());
}

}  // namespace

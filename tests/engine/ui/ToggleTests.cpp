/*
 * Drives Toggle and ToggleGroup through presses and direct setters, checking both the resulting
 * state and the values that listeners hear. A press is PointerDown followed by PointerUp, whose
 * argument says whether the release was on the toggle. In a group, turning one toggle on turns the
 * others off, and the last one on cannot be pressed off unless allowSwitchOff is set.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/ToggleGroup.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::Toggle;
using engine::ToggleGroup;

class ToggleTest : public testsupport::EngineTest {
 protected:
  // The handler stores the raw `heard` pointer, so the vector has to outlive every notification
  // the toggle sends.
  Toggle& MakeToggle(const char* name, std::vector<bool>* heard = nullptr) {
    Toggle& toggle = SceneObject::Create(name).AddComponent<Toggle>();
    if (heard != nullptr) {
      subscriptions.push_back(toggle.onValueChanged.Subscribe([heard](bool on) { heard->push_back(on); }));
    }
    return toggle;
  }
  std::vector<engine::Subscription> subscriptions;
};

TEST_F(ToggleTest, ClickFlipsTheStateAndTellsTheNewValue) {
  std::vector<bool> heard;
  Toggle& toggle = MakeToggle("Loop", &heard);
  SceneObject& check = SceneObject::Create("Check");
  toggle.graphic = check.Weak();

  toggle.PointerDown();
  toggle.PointerUp(true);
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(check.ActiveSelf());
  toggle.PointerDown();
  toggle.PointerUp(true);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.ActiveSelf());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, ReleaseAwayNonInteractableOrSilentChangesDoNotNotify) {
  std::vector<bool> heard;
  Toggle& toggle = MakeToggle("Loop", &heard);
  toggle.PointerDown();
  toggle.PointerUp(false);
  EXPECT_FALSE(toggle.IsOn()) << "released away from the toggle";

  toggle.SetInteractable(false);
  toggle.PointerDown();
  toggle.PointerUp(true);
  EXPECT_FALSE(toggle.IsOn());

  // The silent setter puts the toggle on, so the SetIsOn(true) that follows finds nothing to
  // change. One empty `heard` at the end covers the refused presses, the silent set and the
  // repeated set together.
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetIsOn(true);  // no change, no notification
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(heard.empty());
}

TEST_F(ToggleTest, GroupKeepsOneOnAndTurnsTheOthersOffBeforeAnyoneHears) {
  ToggleGroup& group = SceneObject::Create("Modes").AddComponent<ToggleGroup>();
  std::vector<bool> firstHeard;
  Toggle& first = MakeToggle("First", &firstHeard);
  Toggle& second = MakeToggle("Second");
  first.SetGroup(&group);
  second.SetGroup(&group);

  bool firstWasOffWhenSecondWasHeard = false;
  // The handler samples first.IsOn() while second's notification runs, which pins the order: the
  // group has to switch first off before second's listeners are told.
  auto watch = second.onValueChanged.Subscribe([&](bool) { firstWasOffWhenSecondWasHeard = !first.IsOn(); });
  first.SetIsOn(true);
  second.SetIsOn(true);
  EXPECT_FALSE(first.IsOn());
  EXPECT_TRUE(firstWasOffWhenSecondWasHeard);
  EXPECT_EQ(firstHeard, (std::vector<bool>{true, false}));
  EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&second}));

  second.PointerDown();
  second.PointerUp(true);
  EXPECT_TRUE(second.IsOn()) << "without allowSwitchOff the last one on stays on";

  group.allowSwitchOff = true;
  second.PointerDown();
  second.PointerUp(true);
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ToggleTest, ADestroyedToggleLeavesItsGroup) {
  ToggleGroup& group = SceneObject::Create("Modes").AddComponent<ToggleGroup>();
  Toggle& first = MakeToggle("First");
  Toggle& second = MakeToggle("Second");
  first.SetGroup(&group);
  second.SetGroup(&group);
  first.Object().Destroy();
  // One frame passes between the Destroy call and the check of the member list.
  RunFrames(1);
  EXPECT_EQ(group.Toggles(), (std::vector<Toggle*>{&second}));
  second.SetIsOn(true);
  EXPECT_TRUE(second.IsOn());
}

}  // namespace

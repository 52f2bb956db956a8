// The play-delay dropdown: its options and their delays, the reset to "off", its rows over its own
// router, and the open and close animation that ignores taps while it runs.

#include "app/ui/CustomDropdownDO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/DropdownItem.h"
#include "app/ui/SelectOptionEvent.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "support/EngineFixture.h"

namespace {

using quelmar::CustomDropdownDO;
using quelmar::DropdownItem;
using Option = CustomDropdownDO::OptionData;

// One dropdown built as a template builds it: asleep while its fields are set, then woken.
struct DropdownParts {
  // These pointers own nothing. They are good only while the scene keeps the objects, so a test
  // that destroys the dropdown must not use that pointer afterwards.
  engine::SceneObject* root = nullptr;
  CustomDropdownDO* dropdown = nullptr;
  engine::Button* trigger = nullptr;
  engine::Label* caption = nullptr;
  engine::SceneObject* arrow = nullptr;
  engine::SceneObject* panel = nullptr;
  std::vector<DropdownItem*> rows;
};

// Builds option i from delays[i]: 0 reads "Off", 5 reads "5s". With delays {0, 5, 10} and
// startIndex 2 the dropdown starts on "10s", with delay 10 and value 20.
DropdownParts BuildDropdown(const std::string& name, const std::vector<int>& delays, int startIndex) {
  DropdownParts parts;
  parts.root = &engine::SceneObject::Create(name);
  // Kept asleep until the links, options and rows are in place, because the dropdown sets itself
  // up from them when it wakes.
  parts.root->SetActive(false);
  auto& triggerObject = engine::SceneObject::Create("triggerBtn", parts.root);
  parts.trigger = &triggerObject.AddComponent<engine::Button>();
  parts.caption = &engine::SceneObject::Create("triggerText", &triggerObject).AddComponent<engine::Label>();
  parts.arrow = &engine::SceneObject::Create("arrowIcon", &triggerObject);
  parts.panel = &engine::SceneObject::Create("dropdownPanel", parts.root);

  auto& dropdown = parts.root->AddComponent<CustomDropdownDO>();
  dropdown.triggerBtn = parts.trigger->WeakSelf<engine::Button>();
  dropdown.triggerText = parts.caption->WeakSelf<engine::Label>();
  dropdown.arrowIcon = parts.arrow->Weak();
  dropdown.dropdownPanel = parts.panel->Weak();
  dropdown.startIndex = startIndex;
  for (std::size_t i = 0; i < delays.size(); ++i) {
    const std::string text = delays[i] == 0 ? "Off" : std::to_string(delays[i]) + "s";
    // The value is ten times the index, so a test can tell GetCurrentValue from GetCurrentIndex:
    // option 2 has value 20.
    dropdown.options.push_back(Option{static_cast<int>(i) * 10, text, true, delays[i]});
    auto& rowObject = engine::SceneObject::Create("Option" + std::to_string(i), parts.panel);
    auto& row = rowObject.AddComponent<DropdownItem>();
    row.txt = engine::SceneObject::Create("txt", &rowObject).AddComponent<engine::Label>().WeakSelf<engine::Label>();
    // The row keeps this index and reports it when tapped, so it must match the option's place in
    // the list.
    row.Init(static_cast<int>(i), text);
    dropdown.dropdownItems.push_back(row.WeakSelf<DropdownItem>());
    parts.rows.push_back(&row);
  }
  parts.dropdown = &dropdown;
  // Waking comes last: it selects startIndex, writes the caption and hides the panel.
  parts.root->SetActive(true);
  return parts;
}

class DropdownTest : public testsupport::EngineTest {
 protected:
  // The open and close animations: 0.25 s, plus the frame a tween waits before its first step.
  void SettleAnimation() { RunFor(0.3); }
};

TEST_F(DropdownTest, StartsClosedAtItsStartOptionWithItsTextOnTheTrigger) {
  DropdownParts parts = BuildDropdown("picker", {0, 5, 10}, 2);
  EXPECT_EQ(parts.dropdown->GetCurrentIndex(), 2);
  EXPECT_EQ(parts.dropdown->GetCurrentTimeInSeconds(), 10);
  EXPECT_EQ(parts.dropdown->GetCurrentValue(), 20);
  EXPECT_EQ(parts.caption->text, "10s");
  EXPECT_FALSE(parts.panel->ActiveSelf());
  // Closed means flattened in height only; the width stays at full scale, so opening has just y to
  // animate.
  EXPECT_EQ(parts.panel->GetTransform().localScale, (engine::Vec3{1, 0, 1}));
  EXPECT_FALSE(parts.dropdown->isOpen);
}

TEST_F(DropdownTest, ResetToOffChoosesTheFirstOptionWithoutDelayAndClosesTheOpenList) {
  // Options 1 and 3 both have no delay, and the start is option 2, so the expected index 1 shows
  // that the search runs from the front of the list.
  DropdownParts parts = BuildDropdown("picker", {5, 0, 10, 0}, 2);
  parts.trigger->Tap();
  SettleAnimation();
  ASSERT_TRUE(parts.dropdown->isOpen);

  // One call makes the choice at once and starts the closing animation; the list counts as closed
  // only after that animation has run.
  parts.dropdown->ResetPlayDelayToOff();
  EXPECT_EQ(parts.dropdown->GetCurrentIndex(), 1);
  EXPECT_EQ(parts.dropdown->GetCurrentTimeInSeconds(), 0);
  EXPECT_EQ(parts.caption->text, "Off");
  SettleAnimation();
  EXPECT_FALSE(parts.dropdown->isOpen);
  EXPECT_FALSE(parts.dropdown->isAnimating);
  EXPECT_FALSE(parts.panel->ActiveSelf());
}

TEST_F(DropdownTest, ResetToOffWithoutAnOffOptionChoosesTheFirstOption) {
  // With no zero delay to find, the reset falls back to index 0. The delay is then 5 seconds, so a
  // caller cannot take a reset to mean no delay.
  DropdownParts parts = BuildDropdown("picker", {5, 10, 15}, 2);
  parts.dropdown->ResetPlayDelayToOff();
  EXPECT_EQ(parts.dropdown->GetCurrentIndex(), 0);
  EXPECT_EQ(parts.dropdown->GetCurrentTimeInSeconds(), 5);
}

TEST_F(DropdownTest, ResetToOffOnAnEmptyListChangesNothing) {
  // Index 0 is already outside an empty list, so the getters give their fallbacks: delay 0 and
  // value -1.
  DropdownParts parts = BuildDropdown("picker", {}, 0);
  parts.dropdown->ResetPlayDelayToOff();
  EXPECT_EQ(parts.dropdown->GetCurrentIndex(), 0);
  EXPECT_FALSE(parts.dropdown->isAnimating);
  EXPECT_EQ(parts.dropdown->GetCurrentTimeInSeconds(), 0);
  EXPECT_EQ(parts.dropdown->GetCurrentValue(), -1);
}

TEST_F(DropdownTest, AnIndexOutsideTheListKeepsTheTextAndMeansNoDelayAndNoValue) {
  DropdownParts parts = BuildDropdown("picker", {0, 5}, 1);
  int applied = 0;
  auto subscription = parts.dropdown->OnOptionApplied.Subscribe([&](const Option&) { ++applied; });
  // One index lies past the end and one before the start. Both are stored as given, without
  // clamping, so code that reads the index has to check its range.
  for (int index : {7, -1}) {
    parts.dropdown->SelectItem(index);
    EXPECT_EQ(parts.dropdown->GetCurrentIndex(), index);
    // The caption still shows the last valid choice, option 1, although the index has moved on.
    EXPECT_EQ(parts.caption->text, "5s");
    EXPECT_EQ(parts.dropdown->GetCurrentTimeInSeconds(), 0);
    EXPECT_EQ(parts.dropdown->GetCurrentValue(), -1);
    EXPECT_FALSE(parts.dropdown->GetCurrentOption().has_value());
  }
  EXPECT_EQ(applied, 0);
  // No row stands for such an index, so none is drawn as chosen.
  for (DropdownItem* row : parts.rows) EXPECT_EQ(row->txt.lock()->color, row->normalTextColor);
}

TEST_F(DropdownTest, ASecondTapDuringTheOpeningIsIgnoredAndATapOnceOpenClosesIt) {
  DropdownParts parts = BuildDropdown("picker", {0, 5, 10}, 0);
  parts.trigger->Tap();
  // Both flags are set within the tap itself, before any frame has run, which is how a second tap
  // in the same frame can be recognised and dropped.
  EXPECT_TRUE(parts.dropdown->isOpen);
  EXPECT_TRUE(parts.dropdown->isAnimating);
  EXPECT_TRUE(parts.panel->ActiveSelf());
  // At 0.1 s the 0.25 s opening is still under way, so the next tap falls inside it. Were it
  // obeyed, the list would end up closed.
  RunFor(0.1);
  parts.trigger->Tap();
  EXPECT_TRUE(parts.dropdown->isOpen);
  EXPECT_TRUE(parts.dropdown->isAnimating);

  SettleAnimation();
  EXPECT_TRUE(parts.dropdown->isOpen);
  EXPECT_FALSE(parts.dropdown->isAnimating);
  EXPECT_EQ(parts.panel->GetTransform().localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(parts.panel->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  // The arrow makes a half turn on opening and goes back to 0 on closing.
  EXPECT_FLOAT_EQ(parts.arrow->GetTransform().localEulerAngles.z, 180.0f);

  parts.trigger->Tap();
  // Still open while it closes: the panel shrinks first.
  EXPECT_TRUE(parts.dropdown->isOpen);
  SettleAnimation();
  // The flag falls and the panel is deactivated only when the closing animation ends.
  EXPECT_FALSE(parts.dropdown->isOpen);
  EXPECT_FALSE(parts.panel->ActiveSelf());
  EXPECT_FLOAT_EQ(parts.panel->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
  EXPECT_FLOAT_EQ(parts.arrow->GetTransform().localEulerAngles.z, 0.0f);
}

TEST_F(DropdownTest, TheOpeningOvershootsItsScaleBeforeSettling) {
  DropdownParts parts = BuildDropdown("picker", {0, 5}, 0);
  parts.trigger->Tap();
  float largest = 0.0f;
  // The peak lies between start and end, so the height is sampled after each frame; a single look
  // at the end would see only the settled 1.0.
  for (int frame = 0; frame < 20; ++frame) {
    RunFrames(1);
    largest = std::max(largest, parts.panel->GetTransform().localScale.y);
  }
  EXPECT_GT(largest, 1.02f);
  EXPECT_FLOAT_EQ(parts.panel->GetTransform().localScale.y, 1.0f);
}

TEST_F(DropdownTest, ATappedRowChoosesItsOptionTellsTheListenersColoursTheRowsAndCloses) {
  DropdownParts parts = BuildDropdown("picker", {0, 5, 10, 15}, 0);
  std::vector<std::string> selectedTexts;
  std::vector<int> appliedDelays;
  // There are two ways to listen: this callback receives the option's text, while OnOptionApplied
  // passes the whole option, including its delay.
  parts.dropdown->onItemSelected = [&](const std::string& text) { selectedTexts.push_back(text); };
  auto subscription = parts.dropdown->OnOptionApplied.Subscribe(
      [&](const Option& option) { appliedDelays.push_back(option.timeInSeconds); });
  parts.trigger->Tap();
  SettleAnimation();

  // The click travels from the row over the router to the dropdown. No frame runs before the
  // checks, so index, caption, listeners and row colours are all updated within the call.
  parts.rows[2]->OnClick();
  EXPECT_EQ(parts.dropdown->GetCurrentIndex(), 2);
  EXPECT_EQ(parts.dropdown->GetCurrentTimeInSeconds(), 10);
  EXPECT_EQ(parts.caption->text, "10s");
  EXPECT_EQ(selectedTexts, (std::vector<std::string>{"10s"}));
  EXPECT_EQ(appliedDelays, (std::vector<int>{10}));
  for (std::size_t i = 0; i < parts.rows.size(); ++i) {
    const DropdownItem& row = *parts.rows[i];
    EXPECT_EQ(row.txt.lock()->color, i == 2 ? row.selectedTextColor : row.normalTextColor) << "row " << i;
  }
  // The expected colour is given as 0 to 255 channel values divided down to the 0 to 1 range.
  EXPECT_EQ(parts.rows[0]->normalTextColor, (engine::Color{114.0f / 255.0f, 70.0f / 255.0f, 204.0f / 255.0f, 1.0f}));
  SettleAnimation();
  EXPECT_FALSE(parts.dropdown->isOpen);
}

TEST_F(DropdownTest, TwoDropdownsNeverHearEachOthersRows) {
  DropdownParts first = BuildDropdown("first", {0, 5, 10}, 0);
  DropdownParts second = BuildDropdown("second", {0, 5, 10}, 0);
  // Both dropdowns have a row with index 1, so over a shared channel this click would move the
  // second one too.
  first.rows[1]->OnClick();
  EXPECT_EQ(first.dropdown->GetCurrentIndex(), 1);
  EXPECT_EQ(second.dropdown->GetCurrentIndex(), 0);
}

TEST_F(DropdownTest, ADisabledDropdownIgnoresItsRowsUntilEnabledAgain) {
  DropdownParts parts = BuildDropdown("picker", {0, 5, 10}, 0);
  parts.dropdown->SetEnabled(false);
  // The same row is tapped before and after enabling, so the enabled state alone explains the
  // different outcome.
  parts.rows[2]->OnClick();
  EXPECT_EQ(parts.dropdown->GetCurrentIndex(), 0);
  parts.dropdown->SetEnabled(true);
  parts.rows[2]->OnClick();
  EXPECT_EQ(parts.dropdown->GetCurrentIndex(), 2);
}

TEST_F(DropdownTest, ARowWithoutItsRouterIgnoresTaps) {
  auto& object = engine::SceneObject::Create("Option0");
  auto& row = object.AddComponent<DropdownItem>();
  // This row has neither a label nor a dropdown behind it; Init must still store index 3 without a
  // text to write to.
  row.Init(3, "15s");
  EXPECT_EQ(row.DataIndex(), 3);
  row.OnClick();  // nothing to publish to, and nothing breaks
  EXPECT_TRUE(row.RouterPublishEvent.expired());
}

TEST_F(DropdownTest, ADestroyedDropdownLeavesItsRowsAndTriggerHarmless) {
  DropdownParts parts = BuildDropdown("picker", {0, 5}, 0);
  parts.dropdown->Destroy();
  // A frame passes before the checks, so they also hold if the removal is put off until the frame
  // ends.
  RunFrames(1);
  // The row holds the router weakly. When the dropdown goes the link expires, and a later click
  // finds nobody to tell.
  EXPECT_TRUE(parts.rows[1]->RouterPublishEvent.expired());
  parts.rows[1]->OnClick();
  parts.trigger->Tap();
  RunFrames(1);
  EXPECT_FALSE(parts.panel->ActiveSelf());
}

}  // namespace

// A view left with its list open (its back button is still reachable) comes back with the list closed.
TEST_F(DropdownTest, AListOpenWhenItsViewHidesIsClosedWhenTheViewReturns) {
  DropdownParts parts = BuildDropdown("picker", {0, 5, 10}, 0);
  parts.trigger->Tap();
  SettleAnimation();
  ASSERT_TRUE(parts.dropdown->isOpen);
  // The view is hidden while the list is fully open, so no closing animation gets the chance to
  // run first.
  parts.root->SetActive(false);
  RunFor(1.0);
  parts.root->SetActive(true);
  // No frame has run since the view woke, so the list must already be closed by then, without a
  // visible animation.
  EXPECT_FALSE(parts.dropdown->isOpen);
  EXPECT_FALSE(parts.dropdown->isAnimating);
  EXPECT_FALSE(parts.panel->ActiveSelf());
  EXPECT_EQ(parts.panel->GetTransform().localScale, (engine::Vec3{1, 0, 1}));
  // A further tap has to open the list normally; a leftover animating flag would make the trigger
  // ignore it.
  parts.trigger->Tap();
  SettleAnimation();
  EXPECT_TRUE(parts.dropdown->isOpen);
  EXPECT_TRUE(parts.panel->ActiveSelf());
}

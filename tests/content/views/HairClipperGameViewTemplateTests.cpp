// The hair clipper view's template: where its controls are and what they start at, its option rows, the
// texts of its delays in the current language, and its checks shared with the other screens.

#include "content/views/HairClipperGameViewTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/GameConstants.h"
#include "app/core/ServiceLocator.h"
#include "app/home/GameViewInitializers.h"
#include "app/modes/clipper/HairClipperGameController.h"
#include "app/ui/ButtonClickSound.h"
#include "app/ui/CustomDropdownDO.h"
#include "app/views/HairClipperGameUIView.h"
#include "content/localization/Translations.h"
#include "content/views/TemplateChecks.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/SceneTemplate.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"

namespace {

using quelmar::CustomDropdownDO;
using quelmar::HairClipperGameController;

// Gives each test its own catalogue and a full-size Main object as parent. Most tests start from
// ClipperView, which registers, loads, instantiates and wakes the template; the registration test
// uses the catalogue directly.
class ClipperTemplateTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Loaded before any view is built, because the picker's texts come from the translations. No
    // language is chosen here, so the tests that expect English rely on the one the engine starts
    // with.
    ASSERT_TRUE(content::Translations::Load());
    auto& ui = engine::SceneObject::Create("Main");
    // Stretched over its parent so that the view below it is laid out on the whole canvas and its
    // boxes can be compared with canvas units.
    ui.AddComponent<engine::RectTransform>().FillParent();
    main = &ui;
  }

  // An instance as the loading sequence makes it: loaded by address, then woken.
  engine::SceneObject& ClipperView() {
    // An empty list means that no address was refused. A second call in the same test would fail
    // here, as the address is then taken in this catalogue.
    EXPECT_TRUE(content::RegisterHairClipperGameView(catalogue).empty());
    auto load =
        catalogue.LoadAsync<engine::SceneTemplate>(std::string(quelmar::GameConstants::PREFAB_HAIRCLIPPER_GAME_VIEW));
    // The load is asynchronous, so a frame is run before its result is read.
    RunFrames(1);
    auto viewTemplate = load.ResultAs<engine::SceneTemplate>();
    // Throws where other checks assert, because a fatal gtest assertion can only be used in a
    // function returning void and this one returns a reference. GoogleTest reports the exception
    // as a failure of the test.
    if (!viewTemplate) throw std::runtime_error("the clipper template did not load");
    engine::SceneObject& root = viewTemplate->Instantiate(main);
    EXPECT_FALSE(root.ActiveSelf()) << "the loading sequence activates it once it is registered";
    root.SetActive(true);
    return root;
  }
  // Turns a missing object into an exception that names it, so callers can use the reference
  // without a null check.
  static engine::SceneObject& Child(engine::SceneObject& root, const std::string& name) {
    engine::SceneObject* found = root.FindDescendant(name);
    if (found == nullptr) throw std::runtime_error("no object named " + name);
    return *found;
  }
  static engine::Rect RectOf(engine::SceneObject& object) { return engine::RectTransform::Of(object)->CanvasRect(); }

  engine::AssetCatalogue catalogue;
  // Points at an object created in the scene; the fixture does not own it.
  engine::SceneObject* main = nullptr;
};

TEST_F(ClipperTemplateTest, CarriesTheViewTheControllerAndEveryControlNamedAfterItsField) {
  engine::SceneObject& root = ClipperView();
  auto* view = root.GetComponent<quelmar::HairClipperGameUIView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ViewId(), "HairClipperGameView");
  auto* controller = root.GetComponent<HairClipperGameController>();
  ASSERT_NE(controller, nullptr);

  // Each reference is followed to its object and the name compared, so a field wired to the wrong
  // control fails too, for example a stopButton that leads to cancelButton. countdownGroup refers
  // to the scene object itself and so is asked for its name directly.
  EXPECT_EQ(controller->backButton.lock()->Object().Name(), "backButton");
  EXPECT_EQ(controller->startButton.lock()->Object().Name(), "startButton");
  EXPECT_EQ(controller->stopButton.lock()->Object().Name(), "stopButton");
  EXPECT_EQ(controller->cancelButton.lock()->Object().Name(), "cancelButton");
  EXPECT_EQ(controller->countdownGroup.lock()->Name(), "countdownGroup");
  EXPECT_EQ(controller->countdownText.lock()->Object().Name(), "countdownText");
  EXPECT_EQ(controller->itemImage.lock()->Object().Name(), "itemImage");
  EXPECT_EQ(controller->loopModeToggle.lock()->Object().Name(), "loopModeToggle");
  EXPECT_EQ(controller->timePickerDropdown.lock()->Object().Name(), "timePickerDropdown");
  EXPECT_EQ(controller->gameplaySelectItemScroller.lock()->Object().Name(), "gameplaySelectItemScroller");

  // Idle: only the start button of the three, the loop off, the clipper at its rest scale.
  EXPECT_TRUE(controller->startButton.lock()->Object().ActiveSelf());
  EXPECT_FALSE(controller->stopButton.lock()->Object().ActiveSelf());
  EXPECT_FALSE(controller->cancelButton.lock()->Object().ActiveSelf());
  EXPECT_FALSE(controller->countdownGroup.lock()->ActiveSelf());
  EXPECT_FALSE(controller->loopModeToggle.lock()->IsOn());
  EXPECT_EQ(controller->itemImage.lock()->Object().GetTransform().localScale, (engine::Vec3{0.8f, 0.8f, 0.8f}));
  // Looked up by name below the root, so the picker's trigger is covered although it belongs to
  // the dropdown and not to the controller.
  for (const char* clicking :
       {"backButton", "startButton", "stopButton", "cancelButton", "triggerBtn", "loopModeToggle"}) {
    EXPECT_NE(Child(root, clicking).GetComponent<quelmar::ButtonClickSound>(), nullptr) << clicking;
  }
}

TEST_F(ClipperTemplateTest, ThePickerOffersOffAndFiveToSixtySecondsStartingAtOff) {
  engine::SceneObject& root = ClipperView();
  auto& picker = *root.GetComponent<HairClipperGameController>()->timePickerDropdown.lock();
  std::vector<int> delays;
  for (const auto& option : picker.options) delays.push_back(option.timeInSeconds);
  // The order matters as much as the values, since the picker selects by position: index 2 is 10
  // seconds and index 3 is 15.
  EXPECT_EQ(delays, (std::vector<int>{0, 5, 10, 15, 30, 60}));
  EXPECT_EQ(picker.GetCurrentIndex(), 0);
  EXPECT_EQ(picker.GetCurrentTimeInSeconds(), 0);
  EXPECT_EQ(picker.triggerBtn.lock()->Object().Name(), "triggerBtn");
  ASSERT_EQ(picker.dropdownItems.size(), 6u);
  // A row's DataIndex has to equal its place in the list, or a tap on it would stand for another
  // row's delay. Row 3, for instance, must report 3 and read as 15 seconds.
  for (std::size_t i = 0; i < picker.dropdownItems.size(); ++i) {
    auto row = picker.dropdownItems[i].lock();
    EXPECT_EQ(row->Object().Name(), "Option" + std::to_string(i));
    EXPECT_EQ(row->DataIndex(), static_cast<int>(i));
  }
  EXPECT_EQ(picker.triggerText.lock()->text, "Off");
  EXPECT_EQ(picker.dropdownItems[3].lock()->txt.lock()->text, "15 seconds");
}

TEST_F(ClipperTemplateTest, TheDelayTextsFollowTheLanguage) {
  engine::SceneObject& root = ClipperView();
  auto& picker = *root.GetComponent<HairClipperGameController>()->timePickerDropdown.lock();
  // Index 2 is the 10-second delay. It is selected before the language changes, so the test shows
  // that a choice already made is translated again and not only later ones.
  picker.SelectItem(2);
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  // Read without running a frame, so the texts must be rewritten within the language change
  // itself. The trigger, a row that is not selected and the stored text of the current option are
  // checked apart, as each holds its own copy to update.
  EXPECT_EQ(picker.triggerText.lock()->text, "10 giây");
  EXPECT_EQ(picker.dropdownItems[0].lock()->txt.lock()->text, "Tắt");
  EXPECT_EQ(picker.GetCurrentOption()->displayText, "10 giây");
}

TEST_F(ClipperTemplateTest, TheControlsKeepApartAndAboveTheInGameAds) {
  engine::SceneObject& root = ClipperView();
  std::vector<engine::SceneObject*> controls = {&Child(root, "startButton"), &Child(root, "timePickerDropdown"),
                                                &Child(root, "loopModeToggle"),
                                                &Child(root, "gameplaySelectItemScroller"), &Child(root, "backButton")};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // Starting at i + 1 compares each pair once and no control with itself: five controls make ten
    // comparisons.
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(templatetest::Overlap(*controls[i], *controls[j]))
          << controls[i]->Name() << " and " << controls[j]->Name();
    }
  }
  // The in-game native ad and the banner take about 340 of the 2340 units at the bottom.
  EXPECT_GE(RectOf(Child(root, "gameplaySelectItemScroller")).y, 340.0f);
  // The countdown and its cancel button never cover the controls below the clipper.
  for (const char* over : {"countdownGroup", "cancelButton"}) {
    // Both objects are inactive in an idle view, so these are the boxes they will take once a
    // countdown shows them.
    EXPECT_FALSE(templatetest::Overlap(Child(root, over), Child(root, "startButton"))) << over;
    EXPECT_FALSE(templatetest::Overlap(Child(root, over), Child(root, "timePickerDropdown"))) << over;
  }
}

TEST_F(ClipperTemplateTest, PassesTheChecksOfEveryScreenWithItsPickerOpen) {
  engine::SceneObject& root = ClipperView();
  // Closed, the list is flattened to no height; open, it must fit on the screen.
  root.GetComponent<HairClipperGameController>()->timePickerDropdown.lock()->Open();
  // Gives the list time to unfold, so that the canvas check below measures it at its open height.
  RunFor(0.4);
  templatetest::ExpectTranslatedLabelsFollowTheLanguage(root);
  templatetest::ExpectOnTheCanvas(root);
  templatetest::ExpectPicturesAndFontsInTheCatalogue(root);
}

// Registration does two things: it adds the template to the catalogue and sets the initializer
// that is found by mode. The test registers directly, since ClipperView would also build an
// instance. The returned list holds the addresses that were refused, so it is empty the first time
// and names this view the second.
TEST_F(ClipperTemplateTest, RegisteringGivesTheItemListItsStepForTheMode) {
  EXPECT_TRUE(content::RegisterHairClipperGameView(catalogue).empty());
  EXPECT_NE(quelmar::GameViewInitializers::Find(quelmar::ModeType::HairClipper), nullptr);
  // A second registration finds the address taken.
  EXPECT_EQ(content::RegisterHairClipperGameView(catalogue),
            (std::vector<std::string>{std::string(quelmar::GameConstants::PREFAB_HAIRCLIPPER_GAME_VIEW)}));
}

}  // namespace

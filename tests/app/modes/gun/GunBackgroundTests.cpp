// The background popup and the chosen background of the gun screen, kept across restarts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/GameConstants.h"
#include "app/modes/gun/BackGroundPopup.h"
#include "app/modes/gun/BgCellItem.h"
#include "app/modes/gun/SelectBackground.h"
#include "app/views/CustomUIPopup.h"
#include "engine/messaging/EventRouter.h"
#include "engine/storage/AppStorage.h"
#include "tests/app/modes/gun/GunFixture.h"

namespace {

// Adds to the gun fixture the steps for opening the popup, reading the picture shown and finding a
// thumbnail.
class GunBackgroundTest : public guntest::GunTest {
 protected:
  quelmar::BackGroundPopup& OpenPopup() {
    RunFor(0.4);  // past the click guard of earlier taps
    controller->OnClickBackgroundButton();
    RunFor(0.5);
    // The popup opened last is at the back of the stack, so that is where the background popup is
    // expected.
    auto stack =
        quelmar::PopupStackManager::GetStack(std::string(quelmar::PopupStackManager::DEFAULT_CATEGORY)).Popups();
    EXPECT_FALSE(stack.empty());
    auto* popup = stack.back()->Object().GetComponent<quelmar::BackGroundPopup>();
    EXPECT_NE(popup, nullptr);
    return *popup;
  }

  std::string BackgroundShown() const {
    auto image = controller->backgroundImage.lock();
    // Gives an empty text when the image is gone or has no sprite yet, so a comparison fails
    // instead of crashing.
    return image && image->spriteAsset ? image->spriteAsset->Address() : std::string();
  }

  // Thumbnails count from 1 and background indices from 0, so "Bg3" chooses index 2. The result is
  // null when no such thumbnail is found.
  engine::Button* Thumbnail(quelmar::BackGroundPopup& popup, int number) {
    engine::SceneObject* found = popup.Object().FindDescendant("Bg" + std::to_string(number), false);
    return found != nullptr ? found->GetComponent<engine::Button>() : nullptr;
  }
};

TEST_F(GunBackgroundTest, TheFirstOpeningShowsTheFirstBackground) {
  OpenGun(0);
  EXPECT_EQ(controller->CurrentBackgroundIndex(), 0);
  EXPECT_EQ(BackgroundShown(), quelmar::AtlasSpriteHelper::GunBackgroundAddress(1));
}

TEST_F(GunBackgroundTest, ThePopupListsTenThumbnailsTwoToARowMarksTheCurrentOneAndScrollsToItsRow) {
  OpenGun(0);
  engine::EventRouter::Default().Publish(quelmar::SelectBackground{7});
  quelmar::BackGroundPopup& popup = OpenPopup();
  auto list = popup.scroller.lock();
  ASSERT_TRUE(list);
  EXPECT_EQ(popup.CurrentBgIndex(), 7);
  // Ten thumbnails at two to a row give five cells, and index 7 lies in row 7 / 2 = 3.
  EXPECT_EQ(popup.GetNumberOfCells(*list), 5);
  EXPECT_FALSE(popup.IsScrollingToSelection());
  // The last rows cannot always be scrolled to the top, so the expected position is capped at the
  // end of the scroll range.
  EXPECT_FLOAT_EQ(list->ScrollPosition(), std::min(list->CellStart(3), list->ScrollSize()));
  engine::SceneObject* marked = popup.Object().FindDescendant("Bg8", false);
  ASSERT_NE(marked, nullptr);
  auto* item = marked->Parent()->GetComponent<quelmar::BgCellItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->currentMark.lock()->ActiveSelf());
}

TEST_F(GunBackgroundTest, TappingAThumbnailChangesThePictureAtOnceClosesThePopupAndBringsTheAdsBack) {
  OpenGun(0);
  quelmar::BackGroundPopup& popup = OpenPopup();
  engine::Button* third = Thumbnail(popup, 3);
  ASSERT_NE(third, nullptr);
  // Opening the view asks for ads too. Clearing the records here makes the banner call below one
  // that came after the tap.
  sim->ClearRecords();
  third->Tap();
  RunFor(0.1);
  EXPECT_EQ(controller->CurrentBackgroundIndex(), 2);
  EXPECT_EQ(BackgroundShown(), quelmar::AtlasSpriteHelper::GunBackgroundAddress(3));
  // The fallback of -1 is not a valid index, so a value that was never written cannot pass for a
  // chosen background.
  EXPECT_EQ(engine::AppStorage::Preferences().GetInt(quelmar::GameConstants::GUN_BG_INDEX_KEY, -1), 2);
  RunFor(0.5);
  EXPECT_TRUE(
      quelmar::PopupStackManager::GetStack(std::string(quelmar::PopupStackManager::DEFAULT_CATEGORY)).Popups().empty());
  EXPECT_GE(Calls("ShowBanner"), 1u);
}

TEST_F(GunBackgroundTest, TheCloseButtonKeepsTheBackgroundAndStillBringsTheAdsBack) {
  OpenGun(0);
  quelmar::BackGroundPopup& popup = OpenPopup();
  int chosen = 0;
  // Counts the choices published from here on, so closing can be told apart from choosing the
  // current background again.
  auto token = engine::EventRouter::Default().Subscribe<quelmar::SelectBackground>([&](const auto&) { ++chosen; });
  sim->ClearRecords();
  popup.closeButton.lock()->Tap();
  RunFor(0.5);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(controller->CurrentBackgroundIndex(), 0);
  EXPECT_GE(Calls("ShowBanner"), 1u);
}

TEST_F(GunBackgroundTest, TheChosenBackgroundIsWrittenToDiskAndComesBackAfterARestart) {
  OpenGun(0);
  engine::EventRouter::Default().Publish(quelmar::SelectBackground{6});
  RunFor(0.1);
  gunView->Hide();
  RunFor(0.5);
  gunView->Object().Destroy();
  RunFrames(1);

  // The next launch: the preferences are read back from the data directory, the view is made anew.
  engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
  // The old view has been destroyed, so both fixture pointers must be set anew before OpenGun uses
  // them.
  gunView = &AddView("GunGameView", content::BuildGunGameView);
  controller = gunView->Object().GetComponent<quelmar::GunGameViewController>();
  ASSERT_NE(controller, nullptr);
  // Another gun is opened this time, which shows that the background belongs to the screen and not
  // to a single gun.
  OpenGun(1);
  EXPECT_EQ(controller->CurrentBackgroundIndex(), 6);
  EXPECT_EQ(BackgroundShown(), quelmar::AtlasSpriteHelper::GunBackgroundAddress(7));
}

TEST_F(GunBackgroundTest, HidingThePopupKeepsItsScrollPosition) {
  OpenGun(0);
  // Index 9 is in the last row, so the popup opens scrolled down and the kept position differs
  // from that of an untouched list.
  engine::EventRouter::Default().Publish(quelmar::SelectBackground{9});
  quelmar::BackGroundPopup& popup = OpenPopup();
  auto list = popup.scroller.lock();
  // Without room to scroll, a normalized position would say nothing, so the test stops here in
  // that case.
  ASSERT_GT(list->ScrollSize(), 0.01f);
  const float expected = list->NormalizedScrollPosition();
  popup.closeButton.lock()->Tap();
  RunFor(0.5);
  EXPECT_FLOAT_EQ(engine::AppStorage::Preferences().GetFloat(quelmar::GameConstants::BG_POPUP_SCROLL_NORM_KEY, -1.0f),
                  expected);
}

}  // namespace

namespace {

TEST_F(GunBackgroundTest, ABackgroundThatDoesNotExistIsRefusedAndNotKept) {
  OpenGun(0);
  engine::EventRouter::Default().Publish(quelmar::SelectBackground{3});
  // The indices run from 0 to 9. Both 42 and -1 must leave the 3 chosen before them in place, on
  // screen and in the preferences.
  engine::EventRouter::Default().Publish(quelmar::SelectBackground{42});
  engine::EventRouter::Default().Publish(quelmar::SelectBackground{-1});
  RunFor(0.1);
  EXPECT_EQ(controller->CurrentBackgroundIndex(), 3);
  EXPECT_EQ(engine::AppStorage::Preferences().GetInt(quelmar::GameConstants::GUN_BG_INDEX_KEY, -1), 3);
  EXPECT_TRUE(log.ContainsSubstring("[GunGameViewController] No background 42"));
}

TEST_F(GunBackgroundTest, AKeptIndexOutOfRangeShowsTheFirstBackground) {
  // Written before the view opens, as if kept by an earlier run. The value 17 is past the last
  // index, so the screen falls back to index 0.
  engine::AppStorage::Preferences().SetInt(quelmar::GameConstants::GUN_BG_INDEX_KEY, 17);
  OpenGun(0);
  EXPECT_EQ(controller->CurrentBackgroundIndex(), 0);
  EXPECT_EQ(BackgroundShown(), quelmar::AtlasSpriteHelper::GunBackgroundAddress(1));
}

}  // namespace

/*
 * Checks how sprites are picked out of atlases by mode and index, which references the loads leave
 * behind and how each kind of failure shows. The fixture fills a catalogue with known names and
 * rectangles and leaves one background out. A test starts a load, runs a frame so that the task
 * can finish, and reads the task together with the loader's counts and groups. Two outcomes are
 * kept apart throughout: an asset that cannot be loaded faults the task, while a sprite missing
 * from a loaded atlas gives null and a log line.
 */
#include "app/modes/common/AtlasSpriteHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assets/AddressableLoader.h"
#include "app/assets/LoaderTestFixture.h"
#include "engine/core/Errors.h"
#include "engine/tasks/Tasks.h"

namespace {

using engine::Sprite;
using engine::Task;
using quelmar::AddressableLoader;
using quelmar::AssetGroup;
using quelmar::AtlasSpriteHelper;
using quelmar::ModeType;

// Every preview atlas with its ten item previews and its tile background, the thumbnails atlas, and the
// ten gun screen backgrounds but the last, which is left out to show a preload failure.
class AtlasSpriteHelperTest : public testsupport::LoaderTest {
 protected:
  AtlasSpriteHelperTest() {
    folder.WriteFile("sheet.png");
    // The part used in the sprite names is not always that of the mode: the stun gun's sprites say
    // "Taser" and the bomb's "TimeBomb".
    const std::vector<std::pair<std::string, std::string>> atlases{
        {AtlasSpriteHelper::StunGunPreviewsPath, "Taser"},
        {AtlasSpriteHelper::GunPreviewsPath, "Gun"},
        {AtlasSpriteHelper::TimeBombPreviewsPath, "TimeBomb"},
        {AtlasSpriteHelper::HairClipperPreviewsPath, "HairClipper"},
    };
    for (const auto& [address, kind] : atlases) {
      std::vector<engine::AtlasSpriteEntry> sprites;
      // Previews take cells 1 to 10 and the tile background cell 11, so a returned rectangle tells
      // which entry it came from.
      for (int n = 1; n <= 10; ++n) sprites.push_back({"Other_Gameplay_" + kind + std::to_string(n), "", Cell(n)});
      sprites.push_back({"Button_Select_" + kind, "", Cell(11)});
      folder.AddAtlas(address, sprites, "sheet.png");
    }
    std::vector<engine::AtlasSpriteEntry> thumbnails;
    for (int n = 1; n <= 10; ++n)
      thumbnails.push_back({"Other_PopupBackground_Background" + std::to_string(n), "", Cell(n)});
    folder.AddAtlas(AtlasSpriteHelper::BackgroundGunPopupPath, thumbnails, "sheet.png");
    // Stops at 9, which leaves number 10 for the tests of a failing load.
    for (int n = 1; n <= 9; ++n) {
      const std::string file = "backgrounds/" + std::to_string(n) + ".jpg";
      folder.WriteFile(file);
      folder.AddImage(AtlasSpriteHelper::GunBackgroundAddress(n), file, 1080, 2340);
    }
    // Opened last, when the entries above have been added.
    OpenCatalogue();
  }

  // Cells lie side by side and do not overlap: number 3 is at x = 30 and 10 wide.
  static engine::PixelRect Cell(int n) { return {n * 10, 0, 10, 10}; }

  // One frame is enough for these loads. Result throws for a faulted task, so tests that expect a
  // fault check IsFaulted and do not come through here.
  std::shared_ptr<Sprite> Finish(Task<std::shared_ptr<Sprite>>& task) {
    RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
};

struct PreviewCase {
  ModeType mode;
  std::string atlas;
  std::string preview3;
  std::string tile;
};

// The fixture already derives from a GoogleTest test, so the parameter is added through
// WithParamInterface instead of TestWithParam.
class AtlasSpriteHelperPreviewTest : public AtlasSpriteHelperTest, public testing::WithParamInterface<PreviewCase> {};

TEST_P(AtlasSpriteHelperPreviewTest, ItemPreviewAndTileBackgroundComeFromTheModesAtlas) {
  const auto& c = GetParam();
  EXPECT_EQ(AtlasSpriteHelper::GetSpriteAtlasPathByModeType(c.mode), c.atlas);

  // The item number counts from 1 here, so 3 gives the sprite ending in 3. The gun background and
  // popup thumbnail calls count from 0.
  auto preview = AtlasSpriteHelper::GetItemPreviewSprite(c.mode, 3, AssetGroup::UI_Common);
  auto sprite = Finish(preview);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Name(), c.preview3);
  EXPECT_EQ(sprite->Address(), c.atlas);
  EXPECT_EQ(sprite->Rect(), Cell(3));

  auto tile = AtlasSpriteHelper::GetItemPreviewBgSprite(c.mode, AssetGroup::UI_Common);
  auto background = Finish(tile);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Name(), c.tile);
  // The atlas keeps both references, filed under the caller's group.
  EXPECT_EQ(AddressableLoader::ReferenceCount(c.atlas), 2);
  // Two references to one atlas still make a single key in the group.
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::UI_Common), std::vector<engine::AssetKey>{c.atlas});
}

// The expected paths are written out instead of taken from the helper's constants, so a changed
// constant fails here. The clipper's atlas lies in a different folder from the other three.
INSTANTIATE_TEST_SUITE_P(
    Modes, AtlasSpriteHelperPreviewTest,
    testing::Values(PreviewCase{ModeType::StunGun, "Assets/Sprites/SpriteAtlas/StunGunPreviews.spriteatlas",
                                "Other_Gameplay_Taser3", "Button_Select_Taser"},
                    PreviewCase{ModeType::Gun, "Assets/Sprites/SpriteAtlas/GunPreviews.spriteatlas",
                                "Other_Gameplay_Gun3", "Button_Select_Gun"},
                    PreviewCase{ModeType::Bomb, "Assets/Sprites/SpriteAtlas/TimeBombPreviews.spriteatlas",
                                "Other_Gameplay_TimeBomb3", "Button_Select_TimeBomb"},
                    PreviewCase{ModeType::HairClipper,
                                "Assets/Sprites/Gameplay/SpriteAtlas/HairClipperPreviews.spriteatlas",
                                "Other_Gameplay_HairClipper3", "Button_Select_HairClipper"}));

TEST_F(AtlasSpriteHelperTest, GunBackgroundIndexZeroIsTheFirstBackgroundSprite) {
  auto load = AtlasSpriteHelper::GetBackGroundGun(0);
  auto sprite = Finish(load);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Address(), "Assets/Sprites/Gameplay/Gun/BackGrounds/Other_Gameplay_Gun_Background1.jpg");
  EXPECT_EQ(sprite->Width(), 1080);
  EXPECT_TRUE(AddressableLoader::IsLoaded(sprite->Address()));
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::UI_Common).size(), 1u);
}

TEST_F(AtlasSpriteHelperTest, MissingGunBackgroundFailsTheTask) {
  auto load = AtlasSpriteHelper::GetBackGroundGun(9);  // Background10 is not in the catalogue
  RunFrames(1);
  EXPECT_TRUE(load.IsFaulted());
}

TEST_F(AtlasSpriteHelperTest, PopupThumbnailIndexZeroIsTheFirstThumbnail) {
  // The index is one less than the number in the name: 0 gives Background1.
  auto load = AtlasSpriteHelper::GetBackGroundPopup(0);
  auto sprite = Finish(load);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Name(), "Other_PopupBackground_Background1");
  EXPECT_EQ(sprite->Address(), AtlasSpriteHelper::BackgroundGunPopupPath);
}

TEST_F(AtlasSpriteHelperTest, SpriteMissingFromAPresentAtlasIsNullWithAWarningAndGivesItsReferenceBack) {
  // This reference keeps the atlas loaded throughout. The count of 1 at the end then shows that
  // the failed lookup returned its own reference and left this one alone.
  auto preload = AtlasSpriteHelper::PreloadSpriteAtlasAsync(AtlasSpriteHelper::GunPreviewsPath, AssetGroup::UI_Common);
  RunFrames(1);
  ASSERT_EQ(AddressableLoader::ReferenceCount(AtlasSpriteHelper::GunPreviewsPath), 1);

  // The atlas has ten previews, so 11 is the first number without a sprite.
  auto load = AtlasSpriteHelper::GetItemPreviewSprite(ModeType::Gun, 11, AssetGroup::UI_Common);
  EXPECT_EQ(Finish(load), nullptr);
  EXPECT_TRUE(log.Contains("[AtlasSpriteHelper] Không tìm thấy sprite 'Other_Gameplay_Gun11' trong atlas '" +
                           AtlasSpriteHelper::GunPreviewsPath + "'."));
  EXPECT_EQ(AddressableLoader::ReferenceCount(AtlasSpriteHelper::GunPreviewsPath), 1);
}

TEST_F(AtlasSpriteHelperTest, ModeOutsideTheFourGivesEmptyNamesAndAFailedTask) {
  // A value that matches none of the four modes, made by a cast.
  const auto unknown = static_cast<ModeType>(7);
  EXPECT_EQ(AtlasSpriteHelper::GetSpriteAtlasPathByModeType(unknown), "");
  EXPECT_EQ(AtlasSpriteHelper::ItemPreviewSpriteName(unknown, 1), "");
  EXPECT_EQ(AtlasSpriteHelper::ItemPreviewBgSpriteName(unknown), "");
  // No frame is run before the check, since the refusal comes with the call itself. Result then
  // throws the error, and nothing stays loaded.
  auto load = AtlasSpriteHelper::GetItemPreviewSprite(unknown, 1, AssetGroup::UI_Common);
  ASSERT_TRUE(load.IsFaulted());  // the loader refuses the empty key at once
  EXPECT_THROW(load.Result(), engine::ArgumentError);
  EXPECT_EQ(AddressableLoader::LoadedCount(), 0u);
}

TEST_F(AtlasSpriteHelperTest, AtlasThatCannotBeLoadedFailsTheTask) {
  auto load =
      AtlasSpriteHelper::LoadSpriteAsync("Assets/Sprites/SpriteAtlas/Nothing.spriteatlas", "x", AssetGroup::UI_Common);
  RunFrames(1);
  EXPECT_TRUE(load.IsFaulted());
}

TEST_F(AtlasSpriteHelperTest, AtlasThatYieldsNothingIsLoggedAsAnErrorAndGivesNull) {
  // A token cancelled beforehand makes the atlas load end without an atlas and without a fault.
  // The task is complete at once, so no frame is needed.
  engine::CancellationTokenSource source;
  source.Cancel();
  auto load = AtlasSpriteHelper::LoadSpriteAsync(AtlasSpriteHelper::GunPreviewsPath, "Other_Gameplay_Gun1",
                                                 AssetGroup::UI_Common, source.Token());
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.Result(), nullptr);
  EXPECT_TRUE(log.Contains("[AtlasSpriteHelper] Không load được atlas: " + AtlasSpriteHelper::GunPreviewsPath));
}

TEST_F(AtlasSpriteHelperTest, TwoRequestsOnOneAtlasEachTakeTheirOwnReference) {
  auto first = AtlasSpriteHelper::GetBackGroundPopup(1);
  auto second = AtlasSpriteHelper::GetBackGroundPopup(2);
  RunFrames(1);
  EXPECT_EQ(first.Result()->Name(), "Other_PopupBackground_Background2");
  EXPECT_EQ(second.Result()->Name(), "Other_PopupBackground_Background3");
  EXPECT_EQ(AddressableLoader::ReferenceCount(AtlasSpriteHelper::BackgroundGunPopupPath), 2);
  // The requests share one load from the catalogue, yet each adds a reference, so each has to be
  // given back by itself.
  EXPECT_EQ(catalogue->LoadsStarted(), 1u);
}

TEST_F(AtlasSpriteHelperTest, BackgroundPreloadLoadsTheTenBackgroundsAndDropsFailures) {
  // The call gives the test no task to check, so the outcome is read from the loader, the log and
  // the unobserved failures.
  AtlasSpriteHelper::PreloadBackgroundGunGameplay();
  RunFrames(2);
  for (int n = 1; n <= 9; ++n) {
    EXPECT_TRUE(AddressableLoader::IsLoaded(AtlasSpriteHelper::GunBackgroundAddress(n))) << n;
  }
  EXPECT_FALSE(AddressableLoader::IsLoaded(AtlasSpriteHelper::GunBackgroundAddress(10)));
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::UI_Common).size(), 9u);
  // Ten loads were started and nine are kept. The tenth is logged and does not count as an
  // unobserved failure.
  EXPECT_EQ(catalogue->LoadsStarted(), 10u);
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
  EXPECT_TRUE(log.ContainsSubstring("Lỗi load asset với key '" + AtlasSpriteHelper::GunBackgroundAddress(10) + "'"));
}

}  // namespace

// The item tile and its row: what a fill shows, what a recycled fill keeps or drops, and the tap.

#include "app/home/PreviewSelectItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/ItemOrderData.h"
#include "app/home/ModeCellItem.h"
#include "app/home/SelectItemCellView.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/messaging/EventRouter.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::ModeType;
using quelmar::PreviewSelectItem;
using quelmar::SelectItemCellData;
using quelmar::SelectItemCellView;

// Record i carries its place in the list and the item found at that place in the mode's order. The
// order is indexed without a check, so it must hold at least ten items.
std::vector<SelectItemCellData> TenRecords(ModeType mode) {
  std::vector<SelectItemCellData> records;
  const auto& order = quelmar::ItemOrderData::GetItemOrder(mode);
  for (int i = 0; i < 10; ++i) records.push_back({i, mode, order[static_cast<std::size_t>(i)]});
  return records;
}

class PreviewTileTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    auto& parent = engine::SceneObject::Create("List");
    // The cast is to a reference, so a builder that returned another kind of row would throw
    // std::bad_cast here instead of leaving a null row for the tests to trip over.
    row = &dynamic_cast<SelectItemCellView&>(content::BuildPreviewRow(parent));
  }

  // Fills the row as the list does (the row wakes after its fill) and lets the sprites arrive.
  void Fill(std::int32_t selected, std::int32_t start, const std::vector<SelectItemCellData>& records) {
    // The row gets the address of the records. A temporary passed to Fill lives until the call
    // returns, so it is still there during the four frames run below.
    row->SetData(selected, start, &records);
    row->Object().SetActive(true);
    RunFrames(4);
  }
  // Slots count from 0 within the row, whatever record the row starts at. A wrong index throws
  // through at().
  PreviewSelectItem& Slot(int index) { return *row->rowViews.at(static_cast<std::size_t>(index)).lock(); }
  static const engine::Label& Caption(PreviewSelectItem& tile) { return *tile.nameText.lock(); }

  SelectItemCellView* row = nullptr;
};

struct ModeLook {
  ModeType mode;
  std::string caption;  // of the ninth tile, in English
  std::string previewSprite;
  std::string backgroundSprite;
  engine::Vec3 scale;
  engine::Vec3 rotation;
  // Without this, GoogleTest would print the parameter as raw bytes in its messages; the sprite
  // name tells at once which mode failed.
  friend void PrintTo(const ModeLook& look, std::ostream* out) { *out << look.previewSprite; }
};

// Takes the row and its helpers from PreviewTileTest and adds a look as parameter, so the same
// checks run for each mode.
class PreviewTileLookTest : public PreviewTileTest, public ::testing::WithParamInterface<ModeLook> {};

TEST_P(PreviewTileLookTest, ShowsTheRecordsPictureCaptionAndPlacementAndEmptiesTheSlotPastTheEnd) {
  const ModeLook& look = GetParam();
  // Starting at 8, slot 0 takes record 8 and slot 1 takes record 9. Names and captions count from
  // one, so they become "Item9" and "Item10".
  Fill(SelectItemCellView::NO_SELECTED_ITEM, 8, TenRecords(look.mode));

  PreviewSelectItem& tile = Slot(0);
  EXPECT_EQ(tile.Object().Name(), "Item9");
  EXPECT_EQ(Caption(tile).text, look.caption);
  auto preview = tile.previewImage.lock();
  // Fatal, because the next line reads the sprite's name through this pointer.
  ASSERT_NE(preview->spriteAsset, nullptr);
  EXPECT_EQ(preview->spriteAsset->Name(), look.previewSprite);
  EXPECT_TRUE(preview->preserveAspect);
  // Scale and rotation sit on the picture's own object and differ by mode. The tile's own scale is
  // a separate matter: it marks the selection.
  EXPECT_EQ(preview->Object().GetTransform().localScale, look.scale);
  EXPECT_EQ(preview->Object().GetTransform().localEulerAngles, look.rotation);
  ASSERT_NE(tile.previewBgImage.lock()->spriteAsset, nullptr);
  EXPECT_EQ(tile.previewBgImage.lock()->spriteAsset->Name(), look.backgroundSprite);

  EXPECT_EQ(Slot(1).Object().Name(), "Item10");

  // A row that starts at the last record has nothing for its second slot, which is put away.
  Fill(SelectItemCellView::NO_SELECTED_ITEM, 9, TenRecords(look.mode));
  EXPECT_EQ(Slot(0).Object().Name(), "Item10");
  // The same row was just filled with two records, so this also shows that a slot in use is put
  // away again on a refill.
  EXPECT_FALSE(Slot(1).Object().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Modes, PreviewTileLookTest,
                         ::testing::Values(ModeLook{ModeType::StunGun,
                                                    "Stun Gun 9",
                                                    "Other_Gameplay_Taser9",
                                                    "Button_Select_Taser",
                                                    {0.7f, 0.7f, 1},
                                                    {0, 0, 0}},
                                           ModeLook{ModeType::Gun,
                                                    "Real Gun 9",
                                                    "Other_Gameplay_Gun9",
                                                    "Button_Select_Gun",
                                                    {0.7f, 0.7f, 1},
                                                    {0, 180, 55}},
                                           ModeLook{ModeType::Bomb,
                                                    "Time Bomb 9",
                                                    "Other_Gameplay_TimeBomb9",
                                                    "Button_Select_TimeBomb",
                                                    {0.65f, 0.65f, 1},
                                                    {0, 0, 30}},
                                           ModeLook{ModeType::HairClipper,
                                                    "Hair Clipper 9",
                                                    "Other_Gameplay_HairClipper9",
                                                    "Button_Select_HairClipper",
                                                    {0.48f, 0.48f, 1},
                                                    {0, 0, 0}}),
                         [](const auto& info) { return quelmar::ModeCellItem::ModeTypeName(info.param.mode); });

TEST_F(PreviewTileTest, OnlyTheSelectedItemIsDrawnLargerAndARefillResetsIt) {
  const auto records = TenRecords(ModeType::Gun);
  // The selection is an index into the records, not a slot. With start 2, slot 0 holds record 2
  // and slot 1 holds record 3, so selecting 3 enlarges slot 1.
  Fill(3, 2, records);
  EXPECT_EQ(Slot(0).Object().GetTransform().localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(Slot(1).Object().GetTransform().localScale, (engine::Vec3{1.15f, 1.15f, 1.15f}));

  // The same records without a selection: the recycled slot has to go back to scale 1 and not keep
  // the 1.15 of its last fill.
  Fill(SelectItemCellView::NO_SELECTED_ITEM, 2, records);
  EXPECT_EQ(Slot(1).Object().GetTransform().localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(PreviewTileTest, ARecycledTileShowsOnlyItsLatestRecordWhenEarlierSpritesArriveLate) {
  // Sprites now take three frames to arrive, so the gun sprites are still on their way when the
  // row is refilled after one frame.
  catalogue->SetLoadLatencyFrames(3);
  // Both lists are named locals because the row is given their addresses and frames run after each
  // fill.
  const auto guns = TenRecords(ModeType::Gun);
  const auto bombs = TenRecords(ModeType::Bomb);
  row->SetData(SelectItemCellView::NO_SELECTED_ITEM, 0, &guns);
  row->Object().SetActive(true);
  RunFrames(1);
  row->SetData(SelectItemCellView::NO_SELECTED_ITEM, 4, &bombs);
  // Twelve frames are well past the latency, so the late gun sprites have had time to arrive as
  // well. If they were still applied, the checks below would find them.
  RunFrames(12);

  PreviewSelectItem& tile = Slot(0);
  // Start 4 puts bomb record 4 in slot 0, hence "Item5". The gun fill would have left "Item1"
  // there.
  EXPECT_EQ(tile.Object().Name(), "Item5");
  EXPECT_EQ(tile.previewImage.lock()->spriteAsset->Name(), "Other_Gameplay_TimeBomb5");
  EXPECT_EQ(tile.previewBgImage.lock()->spriteAsset->Name(), "Button_Select_TimeBomb");
  // A gun would be turned by {0, 180, 55}, so this shows that the placement belongs to the bomb
  // too, not just the sprites.
  EXPECT_EQ(tile.previewImage.lock()->Object().GetTransform().localEulerAngles, (engine::Vec3{0, 0, 30}));
}

TEST_F(PreviewTileTest, AMissingPreviewKeepsThePictureButStillPlacesIt) {
  // Item index 10 asks for sprite 11, which the atlas does not have.
  const std::vector<SelectItemCellData> records = {{0, ModeType::Bomb, 10}};
  Fill(SelectItemCellView::NO_SELECTED_ITEM, 0, records);

  PreviewSelectItem& tile = Slot(0);
  // The tile had no picture before this fill, so keeping the picture means that it stays null.
  EXPECT_EQ(tile.previewImage.lock()->spriteAsset, nullptr);
  EXPECT_EQ(tile.previewImage.lock()->Object().GetTransform().localScale, (engine::Vec3{0.65f, 0.65f, 1}));
  // The failed load is not silent: the log names the sprite that was asked for.
  EXPECT_TRUE(log.ContainsSubstring("Other_Gameplay_TimeBomb11"));
}

TEST_F(PreviewTileTest, TheCaptionKeepsItsNumberWhenTheLanguageChanges) {
  // Start 2 puts record 3 in slot 1, whose caption counts from one and so ends in 4.
  Fill(SelectItemCellView::NO_SELECTED_ITEM, 2, TenRecords(ModeType::Gun));
  ASSERT_EQ(Caption(Slot(1)).text, "Real Gun 4");

  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  // The row is not filled again here. The label translates its term itself and has to put the
  // number back behind the new text.
  EXPECT_EQ(Caption(Slot(1)).text, "Súng thật 4");
  // The font comes with the language, from the caption's secondary term.
  EXPECT_EQ(Caption(Slot(1)).fontMaterial, "Assets/Fonts/noto-sans-vi Material - Common.mat");
}

TEST_F(PreviewTileTest, ATapPublishesTheRecordOnceWithinTheLockAndPlaysTheClick) {
  Fill(SelectItemCellView::NO_SELECTED_ITEM, 2, TenRecords(ModeType::HairClipper));
  std::vector<SelectItemCellData> published;
  // The handler writes to the vector above. Locals are destroyed in reverse order, so the
  // subscription goes before the vector does.
  auto subscription = engine::EventRouter::Default().Subscribe<quelmar::ClickToItemEvent>(
      [&](const quelmar::ClickToItemEvent& event) { published.push_back(event.Data); });

  auto& button = *Slot(1).selectItemButton.lock();
  button.Tap();
  // The second tap, 0.2 s after the first, falls within the lock and must publish nothing.
  RunFor(0.2);
  button.Tap();
  ASSERT_EQ(published.size(), 1u);
  // Start 2 puts record 3 in slot 1. The event carries the whole record: place, mode and item.
  EXPECT_EQ(published[0], (SelectItemCellData{3, ModeType::HairClipper, 3}));

  RunFor(0.2);  // 0.4 s after the first tap: the lock is over
  // This tap comes 0.2 s after the refused one, a gap that was too short after the first tap. That
  // it is accepted shows that a refused tap does not start the lock anew.
  button.Tap();
  EXPECT_EQ(published.size(), 2u);

  int clicks = 0;
  // The comparison adds 1 for a click sound and 0 for any other, so other sounds in the history do
  // not count.
  for (const auto& sound : engine::SoundManager::Instance().History()) clicks += sound.address == hometest::CLICK_SOUND;
  // Three taps but two clicks: the refused tap makes no sound either.
  EXPECT_EQ(clicks, 2);
}

}  // namespace

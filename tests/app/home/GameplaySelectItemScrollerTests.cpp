// The in-game item strip: its cells for a mode, where it scrolls to, the wide cell and enlarged tile of the
// current item, the tap, and the label font material.

#include "app/home/GameplaySelectItemScroller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/home/ClickToItemEvent.h"
#include "app/home/PreviewSelectItem.h"
#include "app/home/SelectItemCellView.h"
#include "content/views/GameplaySelectItemScrollerTemplate.h"
#include "engine/messaging/EventRouter.h"
#include "engine/tasks/UnobservedFailures.h"
#include "engine/ui/RecyclingList.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::GameplaySelectItemScroller;
using quelmar::ModeType;
using quelmar::PreviewSelectItem;
using quelmar::SelectItemCellData;
using quelmar::SelectItemCellView;

// Width of a cell that is not the current item's. The current one is 1.22 times as wide in the
// strip modes, 268.4.
constexpr float CELL_WIDTH = 220.0f;

class StripTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // The four label materials the strip asks for, on top of what the home screens need.
    assets.WriteFile("fonts/font.ttf");
    for (ModeType mode : {ModeType::StunGun, ModeType::Gun, ModeType::Bomb, ModeType::HairClipper}) {
      assets.AddFont(std::string(GameplaySelectItemScroller::FontMaterialAddress(mode)), "fonts/font.ttf", 64);
    }
    // The base set-up opened its catalogue before these fonts were added to the folder, so the
    // folder is opened again and the new catalogue made current.
    catalogue = assets.Open();
    engine::AssetCatalogue::SetCurrent(catalogue);

    screen = &engine::SceneObject::Create("Screen");
    screen->AddComponent<engine::RectTransform>().sizeBeyondAnchors = {1080.0f, 2340.0f};
    strip = &content::BuildGameplaySelectItemScroller(*screen, {0.5f, 0.0f}, {0.0f, 300.0f});
    RunFrames(1);
  }

  // SetData as the game screens start it, then the frames for the material and the sprites.
  void Fill(ModeType mode, std::int32_t current) {
    // Forget drops the task, so a failed load does not throw here but ends up among the unobserved
    // failures.
    strip->SetData(mode, current).Forget();
    RunFrames(4);
  }
  // Dereferences the locked reference unchecked, so a test that resets the strip's scroller must
  // not call this or the helpers built on it.
  engine::RecyclingList& List() { return *strip->scroller.lock(); }
  // Derives the width from cell positions. A cell ends where the next one starts, less the
  // spacing, and the last one ends at the content size less the end padding. If cell 0 starts at s
  // and cell 1 at s + 268.4 + spacing, cell 0 is 268.4 wide.
  float CellWidth(int dataIndex) {
    const float start = List().CellStart(dataIndex);
    const float end = dataIndex + 1 < List().NumberOfCells() ? List().CellStart(dataIndex + 1) - List().spacing
                                                             : List().ContentSize() - List().paddingEnd;
    return end - start;
  }
  // The widest cell's index, or none when every cell has the base width.
  std::optional<int> WideCell() {
    for (int i = 0; i < List().NumberOfCells(); ++i) {
      // The margin absorbs float rounding, and a wide cell exceeds the base by 48.4. The search
      // stops at the first match.
      if (CellWidth(i) > CELL_WIDTH + 0.01f) return i;
    }
    return std::nullopt;
  }
  // Tiles are found by object name, which counts from 1 while data indices count from 0: "Item1"
  // shows record 0. The result is null when the list has no active tile of that name, as for an
  // item scrolled far out of view.
  PreviewSelectItem* Tile(const std::string& name) {
    engine::SceneObject* object = strip->Object().FindDescendant(name, false);
    return object == nullptr ? nullptr : object->GetComponent<PreviewSelectItem>();
  }
  static float ScaleOf(PreviewSelectItem& tile) { return tile.Object().GetTransform().localScale.x; }

  engine::SceneObject* screen = nullptr;
  GameplaySelectItemScroller* strip = nullptr;
};

TEST_F(StripTest, TheFirstTaserIsTheWideEnlargedFirstCellOfTenWithTheListAtItsStart) {
  Fill(ModeType::StunGun, 0);

  ASSERT_TRUE(strip->Data().has_value());
  // Fatal, because the loop below indexes up to 9.
  ASSERT_EQ(strip->Data()->size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ((*strip->Data())[static_cast<std::size_t>(i)], (SelectItemCellData{i, ModeType::StunGun, i}));
  }
  EXPECT_EQ(strip->TotalCellCount(), 10);
  EXPECT_EQ(List().NumberOfCells(), 10);
  EXPECT_FLOAT_EQ(List().ScrollPosition(), 0.0f);
  EXPECT_FLOAT_EQ(CellWidth(0), CELL_WIDTH * 1.22f);
  EXPECT_FLOAT_EQ(CellWidth(1), CELL_WIDTH);

  PreviewSelectItem* first = Tile("Item1");
  PreviewSelectItem* second = Tile("Item2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The selection shows in two separate ways: the cell is widened in the list's layout, and the
  // tile inside it is scaled.
  EXPECT_FLOAT_EQ(ScaleOf(*first), SelectItemCellView::SELECTED_TILE_SCALE);
  EXPECT_FLOAT_EQ(ScaleOf(*second), 1.0f);
  // A row is named after the first and last data index it holds. The strip has one item to a row,
  // hence 0 to 0.
  EXPECT_EQ(first->Object().Parent()->Name(), "Cell 0 to 0");
  EXPECT_EQ(first->nameText.lock()->text, "Stun Gun 1");
  ASSERT_NE(first->previewImage.lock()->spriteAsset, nullptr);
  EXPECT_EQ(first->previewImage.lock()->spriteAsset->Name(), "Other_Gameplay_Taser1");
}

// One starting item and where the strip should end up. The position is the item's index over the
// ten items, so item 4 gives 0.4 and the last one, 9, gives 0.9 rather than 1. Item 12 lies
// outside the ten and leaves the list at 0 with no wide cell.
struct ScrollCase {
  const char* name;
  ModeType mode;
  std::int32_t current;
  float normalizedPosition;
  std::optional<int> wideCell;
};

class StripScrollTest : public StripTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(StripScrollTest, ScrollsNearTheCurrentItemAndWidensItsCellOnlyInTheStripModes) {
  const ScrollCase& c = GetParam();
  Fill(c.mode, c.current);
  EXPECT_NEAR(List().NormalizedScrollPosition(), c.normalizedPosition, 1e-5f);
  EXPECT_EQ(WideCell(), c.wideCell);
}

INSTANTIATE_TEST_SUITE_P(Cases, StripScrollTest,
                         ::testing::Values(ScrollCase{"LastClipperStopsShortOfTheEnd", ModeType::HairClipper, 9, 0.9f,
                                                      9},
                                           ScrollCase{"FifthTaser", ModeType::StunGun, 4, 0.4f, 4},
                                           ScrollCase{"ItemOutsideTheOrder", ModeType::StunGun, 12, 0.0f, std::nullopt},
                                           ScrollCase{"GunCellsKeepTheirWidth", ModeType::Gun, 3, 0.3f, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The font each new cell's caption has when the list reports the cell (the strip hears it first); the
// caption's binding later puts the language's own material on it.
class StripFontTest : public StripTest {
 protected:
  void SetUp() override {
    StripTest::SetUp();
    _made = List().onCellViewInstantiated.Subscribe([this](engine::RecyclingList&, engine::RecyclingListCell& cell) {
      // The reference cast throws if the list ever reports another cell type, and at(0) throws if
      // the row has no tile yet, so a changed template fails here instead of recording a wrong
      // font.
      auto& row = dynamic_cast<SelectItemCellView&>(cell);
      fontsAtCreation.push_back(row.rowViews.at(0).lock()->nameText.lock()->fontMaterial);
    });
  }
  std::vector<std::string> fontsAtCreation;

 private:
  // Declared after fontsAtCreation and therefore destroyed before it, so the subscription is gone
  // before the vector its handler writes to.
  engine::Subscription _made;
};

TEST_F(StripFontTest, TheListIsReloadedOnlyOnceTheLabelMaterialHasArrivedAndNewCellsWearIt) {
  strip->SetData(ModeType::StunGun, 0).Forget();
  // SetData has returned but the material is still loading, so the list has not been told about
  // the ten records yet.
  EXPECT_EQ(List().NumberOfCells(), 0);
  RunFrames(4);
  EXPECT_EQ(List().NumberOfCells(), 10);
  ASSERT_NE(strip->FontMat(), nullptr);
  // Without this the loop below would pass on an empty vector.
  ASSERT_FALSE(fontsAtCreation.empty());
  for (const auto& font : fontsAtCreation) {
    EXPECT_EQ(font, GameplaySelectItemScroller::FontMaterialAddress(ModeType::StunGun));
  }
}

TEST_F(StripFontTest, CellsMadeBeforeAnotherModesMaterialArrivesAreReusedAsTheyAre) {
  Fill(ModeType::StunGun, 0);
  const std::size_t made = List().CreatedCellCount();
  // The list already has enough cells for ten items, so it makes no new one and the handler
  // records no further font. Only the strip's own material changes to the new mode's.
  Fill(ModeType::HairClipper, 0);
  EXPECT_EQ(List().CreatedCellCount(), made);
  EXPECT_EQ(fontsAtCreation.size(), made);
  EXPECT_EQ(strip->FontMat()->Address(), GameplaySelectItemScroller::FontMaterialAddress(ModeType::HairClipper));
  EXPECT_EQ(Tile("Item1")->nameText.lock()->text, "Hair Clipper 1");
}

TEST_F(StripTest, AMaterialThatFailsToLoadLeavesTheListUnloadedAndIsReportedAsUnobserved) {
  // No font was registered for this mode value, so its load fails. The ten records are there all
  // the same because the data is set before the material is awaited.
  Fill(static_cast<ModeType>(7), 0);
  EXPECT_EQ(strip->Data()->size(), 10u);
  EXPECT_EQ(List().NumberOfCells(), 0);
  EXPECT_EQ(engine::UnobservedFailures::Take().size(), 1u);
}

TEST_F(StripTest, ASecondFillReplacesTheDataAtOnceAndEachReloadsWhenItsMaterialArrives) {
  strip->SetData(ModeType::StunGun, 2).Forget();
  // Started while the first load is still pending. Both loads end in a reload, but each reload
  // reads the strip's current data, so the first cannot bring the tasers or item 2 back.
  strip->SetData(ModeType::HairClipper, 5).Forget();
  EXPECT_EQ(strip->Mode(), ModeType::HairClipper);
  EXPECT_EQ((*strip->Data())[0].Type, ModeType::HairClipper);
  RunFrames(4);
  EXPECT_EQ(WideCell(), 5);
  EXPECT_EQ(Tile("Item6")->nameText.lock()->text, "Hair Clipper 6");
}

TEST_F(StripTest, UpdateSelectionKeepsTheScrollPositionAndMovesTheWideCellAndTheEnlargedTile) {
  Fill(ModeType::StunGun, 0);
  List().SetScrollPosition(300.0f);
  const float normalized = List().NormalizedScrollPosition();

  // Unlike SetData, this must not scroll to the new item. No frame runs before the checks, so the
  // wide cell and the enlarged tile have to change within the call.
  strip->UpdateSelection(4);

  EXPECT_EQ(strip->CurrentItemIndex(), 4);
  EXPECT_NEAR(List().NormalizedScrollPosition(), normalized, 1e-4f);
  EXPECT_EQ(WideCell(), 4);
  ASSERT_NE(Tile("Item5"), nullptr);
  EXPECT_FLOAT_EQ(ScaleOf(*Tile("Item5")), SelectItemCellView::SELECTED_TILE_SCALE);
  EXPECT_FLOAT_EQ(ScaleOf(*Tile("Item2")), 1.0f);
}

TEST_F(StripTest, UpdateSelectionWithoutAListOnlyChangesTheCurrentItem) {
  // No fill has run either, so the strip has neither a list nor data when the selection changes.
  strip->scroller.reset();
  strip->UpdateSelection(6);
  EXPECT_EQ(strip->CurrentItemIndex(), 6);
}

TEST_F(StripTest, ATapOnATilePublishesItsRecordOnTheRouter) {
  Fill(ModeType::StunGun, 0);
  std::vector<SelectItemCellData> heard;
  // The handler writes to heard by reference. That vector is declared first and so outlives the
  // subscription.
  auto subscription = engine::EventRouter::Default().Subscribe<quelmar::ClickToItemEvent>(
      [&](const quelmar::ClickToItemEvent& event) { heard.push_back(event.Data); });
  Tile("Item3")->selectItemButton.lock()->Tap();
  RunFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (SelectItemCellData{2, ModeType::StunGun, 2}));
}

}  // namespace

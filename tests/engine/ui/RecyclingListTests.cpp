/*
 * Drives a scrolling list that makes cells for the visible part of its data and reuses them as the
 * view moves. The fixture joins a list 1000 units high to a source of 100 cells, each 100 high. A
 * reload or scroll makes the list ask the source for the cells it lacks, and the source gets a
 * cell object back from the list and stamps it with its index. Each test calls ReloadData itself,
 * after setting what the first load depends on.
 */
#include "engine/ui/RecyclingList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::RecyclingList;
using engine::RecyclingListCell;
using engine::SceneObject;

class NumberCell : public RecyclingListCell {
 public:
  int shown = -1;
  int refreshed = 0;
  void RefreshCellView() override { ++refreshed; }
};

// Cells of fixed size unless `sizes` says otherwise; remembers which indices it was asked to fill.
class NumbersSource : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  int count = 100;
  float cellSize = 100;
  std::vector<float> sizes;
  std::vector<int> requested;
  engine::CellTemplate cellTemplate{"Number", [](SceneObject& parent) -> RecyclingListCell& {
                                      return SceneObject::Create("Cell", &parent).AddComponent<NumberCell>();
                                    }};

  int GetNumberOfCells(RecyclingList&) override { return count; }
  // Once sizes is filled it needs an entry for each index below count.
  float GetCellViewSize(RecyclingList&, int dataIndex) override {
    return sizes.empty() ? cellSize : sizes[static_cast<std::size_t>(dataIndex)];
  }
  // The list hands over either a pooled cell or one made from the template, so the index and name
  // are written every time; a recycled cell still carries those of its former row.
  RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int) override {
    requested.push_back(dataIndex);
    auto& cell = list.GetCellView<NumberCell>(cellTemplate);
    cell.shown = dataIndex;
    cell.Object().SetName("Cell " + std::to_string(dataIndex));
    return &cell;
  }
};

class RecyclingListTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    SceneObject& object = SceneObject::Create("List");
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.sizeBeyondAnchors = {1080, 1000};
    list = &object.AddComponent<RecyclingList>();
    // The source sits on an object of its own, so that a test can destroy it and leave the list
    // alive.
    source = &SceneObject::Create("Source").AddComponent<NumbersSource>();
    list->SetDataSource(*source);
    created = list->onCellViewInstantiated.Subscribe([this](RecyclingList&, RecyclingListCell&) { ++newCells; });
  }

  // Also checks that what the source wrote into each active cell matches the index the list holds
  // for it, which would catch a recycled cell that was not filled again.
  std::vector<int> ShownIndices() const {
    std::vector<int> shown;
    for (auto* cell : list->ActiveCells()) {
      auto* number = dynamic_cast<NumberCell*>(cell);
      EXPECT_EQ(number->shown, cell->DataIndex());
      shown.push_back(cell->DataIndex());
    }
    return shown;
  }

  static std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; i <= last; ++i) values.push_back(i);
    return values;
  }

  RecyclingList* list = nullptr;
  NumbersSource* source = nullptr;
  int newCells = 0;
  engine::Subscription created;
};

TEST_F(RecyclingListTest, MakesCellsOnlyForWhatIsInViewAndReusesThemWhileScrolling) {
  list->ReloadData();
  EXPECT_EQ(ShownIndices(), Range(0, 9)) << "cell 10 starts exactly at the bottom edge";
  EXPECT_EQ(newCells, 10);

  // None of the first ten cells is still in view, so they must go back to the pool before new ones
  // are asked for; otherwise more would be made.
  list->SetScrollPosition(5000);
  EXPECT_EQ(ShownIndices(), Range(50, 59));
  EXPECT_EQ(list->CreatedCellCount(), 10u) << "the cells that left the view were handed out again";
  EXPECT_EQ(list->PooledCellCount(), 0u);

  list->SetScrollPosition(5050);
  EXPECT_EQ(ShownIndices(), Range(50, 60)) << "half of 50 and half of 60 are in view";
  EXPECT_EQ(newCells, 11);

  // Cell 50 ends exactly at 5100 and leaves, and cell 61 starts at 6100, the bottom edge, so ten
  // remain and one waits in the pool.
  list->SetScrollPosition(5100);
  EXPECT_EQ(ShownIndices(), Range(51, 60));
  EXPECT_EQ(list->PooledCellCount(), 1u);
  EXPECT_EQ(newCells, 11);
}

TEST_F(RecyclingListTest, CellsArePlacedFromTheTopAlongTheScrollPosition) {
  list->ReloadData();
  list->SetScrollPosition(250);
  auto* cell = list->GetActiveCell(3);
  ASSERT_NE(cell, nullptr);
  const engine::Rect listRect = list->GetComponent<engine::RectTransform>()->CanvasRect();
  const engine::Rect cellRect = cell->GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_NEAR(cellRect.YMax(), listRect.YMax() - (300 - 250), 1e-3f);
  EXPECT_NEAR(cellRect.height, 100, 1e-3f);
  EXPECT_NEAR(cellRect.width, 1080, 1e-3f);
}

TEST_F(RecyclingListTest, ScrollSizeAndNormalizedPositionFollowTheContent) {
  list->ReloadData(0.5f);
  EXPECT_NEAR(list->ContentSize(), 10000, 1e-3f);
  EXPECT_NEAR(list->ScrollSize(), 9000, 1e-3f);
  EXPECT_NEAR(list->ScrollPosition(), 4500, 1e-3f);
  EXPECT_NEAR(list->NormalizedScrollPosition(), 0.5f, 1e-6f);

  // A value of 3 is held to the end of the range. NaN compares false with any limit, so it has to
  // fall back to the start rather than become the position.
  list->SetNormalizedScrollPosition(3.0f);
  EXPECT_NEAR(list->ScrollPosition(), 9000, 1e-3f);
  list->SetNormalizedScrollPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(list->ScrollPosition(), 0.0f);

  source->count = 5;
  list->ReloadData(0.9f);
  EXPECT_EQ(list->ScrollSize(), 0.0f) << "content shorter than the list does not scroll";
  EXPECT_EQ(list->NormalizedScrollPosition(), 0.0f);
  EXPECT_EQ(ShownIndices(), Range(0, 4));
}

TEST_F(RecyclingListTest, JumpPutsTheCellAtTheTopCountingSpacingAndStopsAtTheEnd) {
  list->spacing = 10;
  list->ReloadData();
  list->JumpToDataIndex(3);
  EXPECT_NEAR(list->ScrollPosition(), 330, 1e-3f);
  EXPECT_EQ(ShownIndices().front(), 3);

  // Cell 30 starts at 30 * 110 = 3300; half a cell more, half the view less and half the spacing
  // less give 2845.
  list->JumpToDataIndex(30, 0.5f, 0.5f);
  EXPECT_NEAR(list->ScrollPosition(), 3300 + 50 - 500 - 5, 1e-3f) << "the cell's middle in the list's middle";

  list->JumpToDataIndex(99);
  EXPECT_NEAR(list->ScrollPosition(), list->ScrollSize(), 1e-3f);
  EXPECT_EQ(ShownIndices().back(), 99);
  list->JumpToDataIndex(-4);
  EXPECT_EQ(list->ScrollPosition(), 0.0f);
}

TEST_F(RecyclingListTest, ReloadAsksTheDataSourceAgainAndRecyclesEveryCell) {
  list->ReloadData();
  source->requested.clear();
  source->count = 3;
  // All ten cells go back to the pool and three are taken out again, which leaves 7.
  list->ReloadData();
  EXPECT_EQ(source->requested, Range(0, 2));
  EXPECT_EQ(list->PooledCellCount(), 7u);
  EXPECT_EQ(newCells, 10) << "the three cells came from the pool";

  list->RefreshActiveCellViews();
  // Exactly 1 also shows that loading these cells did not itself call RefreshCellView.
  for (auto* cell : list->ActiveCells()) EXPECT_EQ(dynamic_cast<NumberCell*>(cell)->refreshed, 1);

  source->Object().Destroy();
  RunFrames(1);
  list->ReloadData();
  EXPECT_EQ(list->NumberOfCells(), 0);
  EXPECT_TRUE(list->ActiveCells().empty());
}

TEST_F(RecyclingListTest, HorizontalListOfMixedWidthsShowsWhatOverlapsTheView) {
  list->scrollDirection = engine::ScrollDirection::Horizontal;
  list->GetComponent<engine::RectTransform>()->sizeBeyondAnchors = {500, 300};
  source->count = 6;
  // The cells start at 0, 200, 322 and 522: the third crosses the right edge at 500 and still
  // counts as shown.
  source->sizes = {200, 122, 200, 200, 300, 100};
  list->ReloadData();
  EXPECT_EQ(ShownIndices(), Range(0, 2)) << "the fourth starts at 522, past the 500 wide view";
  EXPECT_NEAR(list->CellStart(2), 322, 1e-3f);

  const engine::Rect listRect = list->GetComponent<engine::RectTransform>()->CanvasRect();
  const engine::Rect second = list->GetActiveCell(1)->GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_NEAR(second.x, listRect.x + 200, 1e-3f);
  EXPECT_NEAR(second.width, 122, 1e-3f);
  EXPECT_NEAR(second.height, 300, 1e-3f);
}

TEST_F(RecyclingListTest, DraggingMovesTheContentWithTheFinger) {
  list->ReloadData();
  list->OnDrag({}, {0, 300});
  EXPECT_NEAR(list->ScrollPosition(), 300, 1e-3f);
  // 300 - 1000 would be -700, so the position is held at 0.
  list->OnDrag({}, {0, -1000});
  EXPECT_EQ(list->ScrollPosition(), 0.0f);
}

TEST_F(RecyclingListTest, ACellDestroyedElsewhereIsReplacedOnTheNextRefresh) {
  list->ReloadData();
  list->GetActiveCell(2)->Object().Destroy();
  RunFrames(1);
  source->requested.clear();
  // The position does not change here, yet the call must still notice the gap and fill it, asking
  // for index 2 alone.
  list->SetScrollPosition(0);
  EXPECT_EQ(source->requested, (std::vector<int>{2}));
  EXPECT_EQ(ShownIndices(), Range(0, 9));
}

}  // namespace

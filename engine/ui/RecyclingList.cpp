/*
 * Shows a window onto a long row of cells. ReloadData asks the data source for count and sizes and
 * lays out the start positions; dragging, jumping and reloading then all end in SetScrollPosition,
 * which clamps and calls RefreshVisible. That pools the cells that left, asks the source for the
 * missing ones (it calls back into GetCellView for an object to fill) and places them all. The
 * content object itself does not scroll: each cell is positioned by its start minus the scroll
 * position.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A cell whose object is to be destroyed is gone already, even if the frame has not ended.
bool Gone(const RecyclingListCell& cell) { return cell.IsDestroyed() || cell.Object().IsDestroyed(); }

}  // namespace

void RecyclingList::OnCreated() {
  if (GetComponent<RectTransform>() == nullptr) Object().AddComponent<RectTransform>();
  if (GetComponent<RectMask>() == nullptr) Object().AddComponent<RectMask>();
  Content();
}

SceneObject& RecyclingList::Content() {
  // The weak reference can still lock an object already marked destroyed, so both are checked
  // before a new content object is made.
  if (auto content = _content.lock(); content && !content->IsDestroyed()) return *content;
  SceneObject& content = SceneObject::Create("Content", &Object());
  content.AddComponent<RectTransform>().FillParent();
  _content = content.Weak();
  return content;
}

float RecyclingList::ViewportSize() const {
  const auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return 0.0f;
  const Rect local = rect->LocalRect();
  return scrollDirection == ScrollDirection::Vertical ? local.height : local.width;
}

float RecyclingList::ScrollSize() const { return std::max(0.0f, _contentSize - ViewportSize()); }

float RecyclingList::NormalizedScrollPosition() const {
  const float size = ScrollSize();
  return size > 0.0f ? _scrollPosition / size : 0.0f;
}

void RecyclingList::SetNormalizedScrollPosition(float normalized) {
  // NaN would pass through clamp unchanged, as its comparisons are all false.
  if (!std::isfinite(normalized)) normalized = 0.0f;
  SetScrollPosition(std::clamp(normalized, 0.0f, 1.0f) * ScrollSize());
}

void RecyclingList::SetScrollPosition(float position) {
  if (!std::isfinite(position)) position = 0.0f;
  _scrollPosition = std::clamp(position, 0.0f, ScrollSize());
  RefreshVisible();
}

float RecyclingList::CellStart(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0.0f;
  return _cellStarts[static_cast<std::size_t>(dataIndex)];
}

void RecyclingList::ReloadData(float normalizedScrollPosition) {
  // RefreshVisible is in the middle of walking the starts and active cells that a reload would
  // clear.
  if (_refreshing) {
    EngineLog::Warning("RecyclingList '" + Object().Name() + "': ReloadData from inside a cell request is ignored");
    return;
  }
  RecycleAll();
  _cellSizes.clear();
  _cellStarts.clear();
  auto source = _dataSource.lock();
  const int count = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
  float cursor = paddingStart;
  for (int index = 0; index < count; ++index) {
    float size = source->GetCellViewSize(*this, index);
    // Left in, a NaN would spread through the cursor into every later start.
    if (!std::isfinite(size) || size < 0.0f) size = 0.0f;
    _cellStarts.push_back(cursor);
    _cellSizes.push_back(size);
    // Spacing goes between cells only. With padding 10 and 20, spacing 5 and two cells of 100, the
    // starts are 10 and 115 and the content size is 235.
    cursor += size + (index + 1 < count ? spacing : 0.0f);
  }
  _contentSize = cursor + paddingEnd;
  // Must follow the content size, which the scroll range is computed from; it also brings in the
  // first cells.
  SetNormalizedScrollPosition(normalizedScrollPosition);
}

void RecyclingList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
  if (NumberOfCells() == 0) {
    SetScrollPosition(0.0f);
    return;
  }
  const int index = std::clamp(dataIndex, 0, NumberOfCells() - 1);
  float position =
      CellStart(index) + cellOffset * _cellSizes[static_cast<std::size_t>(index)] - scrollerOffset * ViewportSize();
  // With start 1000, size 100, viewport 400 and both offsets 0.5, the position is 850, which
  // centres the cell; a spacing of 20 makes it 840.
  if (useSpacing && index > 0) position -= spacing * scrollerOffset;
  SetScrollPosition(position);
}

RecyclingListCell& RecyclingList::GetCellView(const CellTemplate& cellTemplate) {
  auto& pooled = _pool[cellTemplate.identifier];
  // Takes the most recently pooled cell and discards entries whose cell died while waiting.
  while (!pooled.empty()) {
    auto cell = pooled.back().lock();
    pooled.pop_back();
    if (!cell || Gone(*cell)) continue;
    cell->Object().SetActive(true);
    return *cell;
  }
  if (!cellTemplate.build) {
    throw std::invalid_argument("RecyclingList::GetCellView: the template '" + cellTemplate.identifier +
                                "' has no builder");
  }
  SceneObject& content = Content();
  RecyclingListCell& cell = cellTemplate.build(content);
  if (cell.Object().Parent() != &content) cell.Object().SetParent(&content);
  // Recycle files the cell under this key, so it must match the template the next request looks
  // up.
  cell._cellIdentifier = cellTemplate.identifier;
  ++_createdCount;
  onCellViewInstantiated.Publish(*this, cell);
  return cell;
}

// Leaves _active alone: callers must take the cell out of it themselves, or it would be both in
// view and in the pool.
void RecyclingList::Recycle(const std::shared_ptr<RecyclingListCell>& cell) {
  cell->_dataIndex = -1;
  cell->_cellIndex = -1;
  cell->Object().SetActive(false);
  _pool[cell->_cellIdentifier].push_back(cell);
}

void RecyclingList::RecycleAll() {
  auto active = std::move(_active);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  _active.clear();
  for (auto& weak : active) {
    if (auto cell = weak.lock(); cell && !Gone(*cell)) Recycle(cell);
  }
}

void RecyclingList::DropDeadCells() {
  std::erase_if(_active, [](const auto& weak) {
    auto cell = weak.lock();
    return !cell || Gone(*cell);
  });
}

void RecyclingList::RefreshVisible() {
  if (_refreshing) return;
  _refreshing = true;
  // Clears the flag on every way out, including an exception from the data source; left set, it
  // would block all later refreshes.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_refreshing};

  // The loop below uses locked cells without a null check and relies on this sweep.
  DropDeadCells();
  const float viewStart = _scrollPosition;
  const float viewEnd = _scrollPosition + ViewportSize();
  auto visible = [&](int index) {
    const float start = _cellStarts[static_cast<std::size_t>(index)];
    const float end = start + _cellSizes[static_cast<std::size_t>(index)];
    // Strict on both sides: for a view of 100 to 500, cells at 0 to 100 and 500 to 600 only touch
    // it and stay out.
    return end > viewStart && start < viewEnd;
  };

  // Cells that left the view go back to the pool first, so the new ones can reuse them.
  std::vector<std::weak_ptr<RecyclingListCell>> kept;
  for (auto& weak : _active) {
    auto cell = weak.lock();
    if (cell->_dataIndex >= 0 && cell->_dataIndex < NumberOfCells() && visible(cell->_dataIndex)) {
      kept.push_back(weak);
    } else {
      Recycle(cell);
    }
  }
  _active = std::move(kept);

  auto source = _dataSource.lock();
  if (source) {
    // The first visible cell, by binary search over the starts.
    const auto begin = std::upper_bound(_cellStarts.begin(), _cellStarts.end(), viewStart);
    // Steps back to the last cell starting at or before the view: for starts 0, 110, 220 and a
    // view from 150, the search gives 2 and first is 1. Inside the start padding it gives -1,
    // hence the clamp.
    int first = static_cast<int>(begin - _cellStarts.begin()) - 1;
    first = std::max(first, 0);
    for (int index = first; index < NumberOfCells() && _cellStarts[static_cast<std::size_t>(index)] < viewEnd;
         ++index) {
      if (!visible(index) || GetActiveCell(index) != nullptr) continue;
      RecyclingListCell* cell = source->GetCellView(*this, index, index);
      if (cell == nullptr) {
        EngineLog::Error("RecyclingList '" + Object().Name() + "': the data source gave no cell for index " +
                         std::to_string(index));
        // The index stays without an active cell, so the next refresh that finds it in view asks
        // again.
        continue;
      }
      // Set only after the source has filled the cell, so DataIndex() still reads -1 during the
      // request.
      cell->_dataIndex = index;
      cell->_cellIndex = index;
      if (cell->Object().Parent() != &Content()) cell->Object().SetParent(&Content());
      if (!cell->Object().ActiveSelf()) cell->Object().SetActive(true);
      _active.push_back(cell->WeakSelf<RecyclingListCell>());
    }
  }
  // Scrolling back appends earlier data after the kept cells, and ActiveCells promises data order.
  std::sort(_active.begin(), _active.end(),
            [](const auto& a, const auto& b) { return a.lock()->_dataIndex < b.lock()->_dataIndex; });
  // Kept cells are placed again too, since their position depends on the scroll position.
  for (auto& weak : _active) Place(*weak.lock());
}

void RecyclingList::Place(RecyclingListCell& cell) const {
  auto* rect = cell.GetComponent<RectTransform>();
  if (rect == nullptr) rect = &cell.Object().AddComponent<RectTransform>();
  const auto index = static_cast<std::size_t>(cell._dataIndex);
  const float start = _cellStarts[index] - _scrollPosition;
  const float size = _cellSizes[index];
  if (scrollDirection == ScrollDirection::Vertical) {
    // Pinned to the top edge and stretched across the width, so only the height is stored. Canvas
    // y grows upwards: start 115 at scroll position 100 gives y -15.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeBeyondAnchors = {0, size};
    rect->anchoredPosition = {0, -start};
  } else {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 1};
    rect->pivot = {0, 0.5f};
    rect->sizeBeyondAnchors = {size, 0};
    rect->anchoredPosition = {start, 0};
  }
}

void RecyclingList::RefreshActiveCellViews() {
  DropDeadCells();
  // Iterates over a copy, because a cell's refresh may scroll or reload the list and so change
  // _active.
  auto active = _active;
  for (auto& weak : active) {
    if (auto cell = weak.lock()) cell->RefreshCellView();
  }
}

std::vector<RecyclingListCell*> RecyclingList::ActiveCells() const {
  std::vector<RecyclingListCell*> cells;
  for (const auto& weak : _active) {
    if (auto cell = weak.lock(); cell && !Gone(*cell)) cells.push_back(cell.get());
  }
  return cells;
}

RecyclingListCell* RecyclingList::GetActiveCell(int dataIndex) const {
  for (const auto& weak : _active) {
    if (auto cell = weak.lock(); cell && !Gone(*cell) && cell->_dataIndex == dataIndex) return cell.get();
  }
  return nullptr;
}

// Dead entries stay in the pool until GetCellView pops them, so they are filtered out here.
std::size_t RecyclingList::PooledCellCount() const {
  std::size_t count = 0;
  for (const auto& [identifier, cells] : _pool) {
    count += static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), [](const auto& weak) {
      auto cell = weak.lock();
      return cell && !Gone(*cell);
    }));
  }
  return count;
}

void RecyclingList::OnBeginDrag(const PointerEventData& /*data*/) {}

// Adds to the clamped position, so dragging past an end is not stored up and reversing moves the
// list at once.
void RecyclingList::OnDrag(const PointerEventData& /*data*/, Vec2 delta) {
  // Content follows the finger: dragging up (canvas y grows) moves a vertical list towards its end,
  // dragging left moves a horizontal one towards its end.
  SetScrollPosition(_scrollPosition + (scrollDirection == ScrollDirection::Vertical ? delta.y : -delta.x));
}

void RecyclingList::OnEndDrag(const PointerEventData& /*data*/) {}

}  // namespace engine

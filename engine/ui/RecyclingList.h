#pragma once
// A scrolling list that only makes cells for what is in view: cells that scroll out go back to a pool
// and are handed out again for the data that scrolls in. The data source gives the number of cells,
// each cell's size and the filled cell itself.
//
// Positions are in canvas units along the scroll direction, 0 at the start (top of a vertical list, left
// of a horizontal one). The scroll size is how far the content can move: content size minus the list's
// own size, never below 0; the normalized position is the position divided by it (0 when nothing scrolls).

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/messaging/Signal.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/IRecyclingListDataSource.h"
#include "engine/ui/RecyclingListCell.h"

namespace engine {

enum class ScrollDirection { Vertical, Horizontal };

class RecyclingList : public Component, public IDragHandler {
 public:
  ScrollDirection scrollDirection = ScrollDirection::Vertical;
  float spacing = 0.0f;
  float paddingStart = 0.0f;
  float paddingEnd = 0.0f;

  // A cell was made anew (its template's builder ran); before the data source fills it.
  OwnedSignal<RecyclingList, RecyclingList&, RecyclingListCell&> onCellViewInstantiated;

  void SetDataSource(std::weak_ptr<IRecyclingListDataSource> dataSource) { _dataSource = std::move(dataSource); }
  template <typename T>
  requires std::is_base_of_v<Component, T> && std::is_base_of_v<IRecyclingListDataSource, T>
  void SetDataSource(T& source) {
    _dataSource = std::weak_ptr<IRecyclingListDataSource>(source.template WeakSelf<T>());
  }
  bool HasDataSource() const { return !_dataSource.expired(); }

  // Asks the data source again for everything, recycles every cell and shows the content from
  // `normalizedScrollPosition` (clamped to 0..1).
  void ReloadData(float normalizedScrollPosition = 0.0f);
  void RefreshActiveCellViews();

  // A cell of `cellTemplate` for the data source to fill: from the pool when one waits there, else new.
  RecyclingListCell& GetCellView(const CellTemplate& cellTemplate);
  template <typename T>
  T& GetCellView(const CellTemplate& cellTemplate) {
    return dynamic_cast<T&>(GetCellView(cellTemplate));
  }

  // Scrolls at once so that the cell's start (plus cellOffset of its size) sits scrollerOffset of the
  // way into the list; with useSpacing the gap before the cell moves in with it. Clamped to the scroll size.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f, bool useSpacing = true);

  float ScrollPosition() const { return _scrollPosition; }
  void SetScrollPosition(float position);
  float ScrollSize() const;
  float NormalizedScrollPosition() const;
  void SetNormalizedScrollPosition(float normalized);
  float ViewportSize() const;
  float ContentSize() const { return _contentSize; }
  int NumberOfCells() const { return static_cast<int>(_cellSizes.size()); }
  // Where the cell starts along the scroll direction; 0 for an index outside the data.
  float CellStart(int dataIndex) const;

  // The cells in view, in data order.
  std::vector<RecyclingListCell*> ActiveCells() const;
  RecyclingListCell* GetActiveCell(int dataIndex) const;
  std::size_t PooledCellCount() const;
  // Cells made by templates so far (pooled, in view or since destroyed).
  std::size_t CreatedCellCount() const { return _createdCount; }
  // The object the cells live under (made on first use).
  SceneObject& Content();

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data, Vec2 delta) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void OnCreated() override;

 private:
  void RecycleAll();
  void Recycle(const std::shared_ptr<RecyclingListCell>& cell);
  void RefreshVisible();
  void Place(RecyclingListCell& cell) const;
  void DropDeadCells();

  std::weak_ptr<IRecyclingListDataSource> _dataSource;
  std::vector<float> _cellSizes;
  std::vector<float> _cellStarts;
  float _contentSize = 0.0f;
  float _scrollPosition = 0.0f;
  std::vector<std::weak_ptr<RecyclingListCell>> _active;
  std::map<std::string, std::vector<std::weak_ptr<RecyclingListCell>>> _pool;
  std::weak_ptr<SceneObject> _content;
  std::size_t _createdCount = 0;
  bool _refreshing = false;
};

}  // namespace engine

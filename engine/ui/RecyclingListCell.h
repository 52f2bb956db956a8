#pragma once
// The base of a recycling list's cells. The list keeps cells of one template in a pool and hands them
// back out for other data, so a cell must be fully refilled each time its data source takes it.

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class RecyclingListCell : public Component {
 public:
  // The template this cell was made from; cells are recycled only for the same template.
  const std::string& CellIdentifier() const { return _cellIdentifier; }
  // The data the cell shows now; -1 while it waits in the pool.
  int DataIndex() const { return _dataIndex; }
  int CellIndex() const { return _cellIndex; }

  // Called by RefreshActiveCellViews on every visible cell.
  virtual void RefreshCellView() {}

 private:
  friend class RecyclingList;
  std::string _cellIdentifier;
  int _dataIndex = -1;
  int _cellIndex = -1;
};

// How a list makes a new cell when its pool has none: `build` creates the cell's object under `parent`
// and returns the cell component on it.
struct CellTemplate {
  std::string identifier;
  std::function<RecyclingListCell&(SceneObject& parent)> build;
};

}  // namespace engine

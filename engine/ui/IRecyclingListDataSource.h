#pragma once
// What a recycling list asks of the object that owns its data.

namespace engine {

class RecyclingList;
class RecyclingListCell;

class IRecyclingListDataSource {
 public:
  virtual ~IRecyclingListDataSource() = default;
  virtual int GetNumberOfCells(RecyclingList& list) = 0;
  // The cell's length along the scroll direction, in canvas units.
  virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
  // A filled cell for `dataIndex`, normally taken from list.GetCellView(template). `cellIndex` is the
  // cell's position in the list, equal to dataIndex.
  virtual RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine

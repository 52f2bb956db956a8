#pragma once
// The horizontal strip of item tiles inside a game screen (taser, hair clipper), so the user can switch
// to another item of the mode without leaving it. It is the data source of a recycling list whose cells
// are item rows (SelectItemCellView) of one tile each, filled with the mode's ten records; the current
// item's tile is drawn larger and, in the taser and clipper modes, its cell is wider. A tap on a tile
// publishes ClickToItemEvent on the default event router, which the game screen handles.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/core/ModeType.h"
#include "app/home/SelectItemCellData.h"
#include "engine/assets/FontMaterial.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/IRecyclingListDataSource.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RecyclingListCell.h"

namespace quelmar {

class GameplaySelectItemScroller : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  static constexpr float DEFAULT_SELECTED_SLOT_WIDTH_MULTIPLIER = 1.22f;
  static constexpr float DEFAULT_NORMAL_SLOT_WIDTH_MULTIPLIER = 1.0f;

  // Set in the template.
  std::weak_ptr<engine::RecyclingList> scroller;
  // The row used as a cell (a SelectItemCellView).
  engine::CellTemplate cellTemplate;
  float cellWidth = 0.0f;
  float gameplaySelectedSlotWidthMultiplier = DEFAULT_SELECTED_SLOT_WIDTH_MULTIPLIER;
  float gameplayNormalSlotWidthMultiplier = DEFAULT_NORMAL_SLOT_WIDTH_MULTIPLIER;

  // The address of the mode's tile label font material; empty for a mode outside the four.
  static std::string_view FontMaterialAddress(ModeType mode);

  // Fills the strip with the mode's ten records and, once the mode's font material has loaded, reloads
  // the list scrolled near the current item. Callers start it without waiting. The data is replaced at
  // once; a failure (the material not loading) ends it before the reload and fails the task.
  engine::Task<void> SetData(ModeType modeType, std::int32_t currentItemIndex);
  // Makes another item the current one and rebuilds the cells in place, keeping the scroll position.
  void UpdateSelection(std::int32_t itemIndex);
  // Loads the mode's font material (group Font) and keeps it for new cells.
  engine::Task<void> CacheFontMaterial();
  // A new cell of the list takes the cached font material, when there is one.
  void CellViewInstantiated(engine::RecyclingList& list, engine::RecyclingListCell& cellView);

  int GetNumberOfCells(engine::RecyclingList& list) override;
  float GetCellViewSize(engine::RecyclingList& list, int dataIndex) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingList& list, int dataIndex, int cellIndex) override;

  const std::optional<std::vector<SelectItemCellData>>& Data() const { return _data; }
  std::int32_t TotalCellCount() const { return _totalCellCount; }
  std::int32_t CurrentItemIndex() const { return _currentItemIndex; }
  ModeType Mode() const { return _mode; }
  const std::shared_ptr<const engine::FontMaterial>& FontMat() const { return _fontMat; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  engine::Task<void> RunSetData(float scrollFactor);
  engine::Task<void> LoadFontMaterial(ModeType mode);

  std::int32_t _numberCellPerView = 1;
  std::optional<std::vector<SelectItemCellData>> _data;
  std::int32_t _totalCellCount = 0;
  std::int32_t _currentItemIndex = 0;
  ModeType _mode = ModeType::StunGun;
  std::shared_ptr<const engine::FontMaterial> _fontMat;

  engine::Subscription _cellInstantiated;
};

}  // namespace quelmar

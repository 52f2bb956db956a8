/*
 * Feeds a recycling list with the ten items of one mode and marks the current one. SetData
 * replaces the records at once, then a coroutine loads the mode's label material and reloads the
 * list, which calls back for the cell count, widths and rows. UpdateSelection changes only the
 * current item and reloads at the same scroll position. The callbacks read the shared records,
 * mode and current index, so these must be up to date before a reload.
 */
#include "app/home/GameplaySelectItemScroller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "app/home/ItemOrderData.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "app/home/SelectItemCellView.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

// The returned views point at string literals, so they stay valid for the whole run.
std::string_view GameplaySelectItemScroller::FontMaterialAddress(ModeType mode) {
  switch (mode) {
    case ModeType::StunGun:
      return "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - StunGun.mat";
    case ModeType::Gun:
      return "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - RealGun.mat";
    case ModeType::Bomb:
      return "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - TimeBomb.mat";
    case ModeType::HairClipper:
      return "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - HairCut.mat";
  }
  return "";
}

void GameplaySelectItemScroller::OnCreated() {
  auto list = scroller.lock();
  if (!list) return;
  list->SetDataSource(*this);
  _cellInstantiated = list->onCellViewInstantiated.Subscribe(Scope().Bind(
      [this](engine::RecyclingList& owner, engine::RecyclingListCell& cell) { CellViewInstantiated(owner, cell); }));
}

void GameplaySelectItemScroller::OnDestroyed() { _cellInstantiated.Dispose(); }

void GameplaySelectItemScroller::CellViewInstantiated(engine::RecyclingList& /*list*/,
                                                      engine::RecyclingListCell& cellView) {
  // RunSetData loads the material before it reloads, so cells created by that reload find it here.
  if (!_fontMat) return;
  if (auto* row = dynamic_cast<SelectItemCellView*>(&cellView)) row->SetFontMaterial(_fontMat);
}

// Not a coroutine itself: the records, mode and index are already replaced when the task is
// returned.
engine::Task<void> GameplaySelectItemScroller::SetData(ModeType modeType, std::int32_t currentItemIndex) {
  _currentItemIndex = currentItemIndex;
  _mode = modeType;
  // Starts from a new empty vector, so a second call replaces the ten records instead of adding to
  // them.
  _data.emplace();
  const ItemOrderData::Order& order = ItemOrderData::GetItemOrder(modeType);
  // Stays 0 when the order doesn't contain the item, which opens the strip at its start.
  std::int32_t currentPosition = 0;
  for (std::int32_t i = 0; i < ItemOrderData::ITEM_COUNT; ++i) {
    const std::int32_t itemIndex = order[static_cast<std::size_t>(i)];
    _data->push_back(SelectItemCellData{i, modeType, itemIndex});
    if (itemIndex == currentItemIndex) currentPosition = i;
  }
  // Rounds up so that a partly filled last cell still counts: 10 records at 1 per cell make 10
  // cells, and at 3 per cell they would make 4.
  _totalCellCount =
      static_cast<std::int32_t>(std::ceil(static_cast<float>(_data->size()) / static_cast<float>(_numberCellPerView)));
  // Over ten, not nine: the last item scrolls to 0.9, short of the end.
  const float scrollFactor = static_cast<float>(currentPosition) / 10.0f;
  return RunSetData(scrollFactor);
}

engine::Task<void> GameplaySelectItemScroller::RunSetData(float scrollFactor) {
  ModeType mode{};
  { mode = _mode; }
  co_await LoadFontMaterial(mode);
  // The component may be destroyed while the load is awaited; the list is then left alone.
  if (IsDestroyed()) co_return;
  if (auto list = scroller.lock()) list->ReloadData(scrollFactor);
}

// Uses the mode of the last SetData, or StunGun before the first one.
engine::Task<void> GameplaySelectItemScroller::CacheFontMaterial() { return LoadFontMaterial(_mode); }

engine::Task<void> GameplaySelectItemScroller::LoadFontMaterial(ModeType mode) {
  auto material = co_await AddressableLoader::LoadAssetAsync<engine::FontMaterial>(
      engine::AssetKey(std::string(FontMaterialAddress(mode))), AssetGroup::Font);
  // Reached only when the load succeeds; if it throws, the previous material stays.
  _fontMat = std::move(material);
}

void GameplaySelectItemScroller::UpdateSelection(std::int32_t itemIndex) {
  _currentItemIndex = itemIndex;
  auto list = scroller.lock();
  if (!list) return;
  float position = list->NormalizedScrollPosition();
  // Brings the position into 0 to 1: 1.3 becomes 1, while -0.2, NaN and infinity become 0.
  position = std::isfinite(position) && position >= 0.0f ? std::min(position, 1.0f) : 0.0f;
  list->ReloadData(position);
}

int GameplaySelectItemScroller::GetNumberOfCells(engine::RecyclingList& /*list*/) {
  return _data ? _totalCellCount : 0;
}

float GameplaySelectItemScroller::GetCellViewSize(engine::RecyclingList& /*list*/, int dataIndex) {
  if (dataIndex < 0 || !_data) return cellWidth;
  // Widened to 64 bits before multiplying, so a large index can't overflow ahead of the range
  // check below.
  const std::int64_t first = static_cast<std::int64_t>(dataIndex) * _numberCellPerView;
  if (first >= static_cast<std::int64_t>(_data->size())) return cellWidth;
  if (_mode != ModeType::StunGun && _mode != ModeType::HairClipper) return cellWidth;
  const bool current = (*_data)[static_cast<std::size_t>(first)].ItemIndex == _currentItemIndex;
  // With a cellWidth of 100 and the default multipliers, the current item's cell is 122 wide and
  // the others 100. Widths depend on the selection, so a change of item needs a reload.
  return cellWidth * (current ? gameplaySelectedSlotWidthMultiplier : gameplayNormalSlotWidthMultiplier);
}

engine::RecyclingListCell* GameplaySelectItemScroller::GetCellView(engine::RecyclingList& list, int dataIndex,
                                                                   int /*cellIndex*/) {
  auto& cell = list.GetCellView<SelectItemCellView>(cellTemplate);
  const std::int32_t first = dataIndex * _numberCellPerView;
  cell.Object().SetName(PreviewSelectItemViewController::RowName(first, _numberCellPerView));
  // The row gets its first record's position and a pointer to the whole record vector, or null
  // before SetData has run.
  cell.SetData(_currentItemIndex, first, _data ? &*_data : nullptr);
  return &cell;
}

}  // namespace quelmar

/*
 * Feeds a recycling list with rows of background thumbnails and ties it to the popup on the same
 * object. Init builds the entries and starts a routine that reloads the list, waits for it to have
 * a size and jumps to the current row; the list pulls its rows through the data source methods.
 * The popup's events drive the rest: show begin listens for SelectBackground, hide begin stores
 * the scroll position and stops listening, and hidden asks for the ads again. Before Init has run
 * the list reports no rows.
 */
#include "app/modes/gun/BackGroundPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/core/GameConstants.h"
#include "app/core/UIButtonExtensions.h"
#include "app/modes/common/ShowAdsInGameView.h"
#include "app/modes/gun/BgCellView.h"
#include "app/modes/gun/SelectBackground.h"
#include "engine/core/Log.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/messaging/EventRouter.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {
namespace {

// Layout below this scroll size is taken as not done yet.
constexpr float MIN_SCROLL_SIZE = 0.01f;

}  // namespace

void BackGroundPopup::OnCreated() {
  if (auto list = scroller.lock()) list->SetDataSource(*this);
  if (auto* popup = GetComponent<engine::Popup>()) {
    _popupRef = engine::WeakRef(*popup);
    _showListener = popup->onShowBegin.Subscribe(Scope().Bind([this] { OnShow(); }));
    _hideListener = popup->onHideBegin.Subscribe(Scope().Bind([this] { OnHideBegin(); }));
    _hiddenListener = popup->onHidden.Subscribe(Scope().Bind([this] { ShowAdInGameplay(); }));
  }
  if (auto button = closeButton.lock()) {
    // The click handler holds the popup weakly instead of capturing this, so a click after the
    // popup is gone does nothing.
    std::weak_ptr<engine::Popup> popup = _popupRef;
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerUp, [popup] {
      if (auto owner = popup.lock()) owner->Hide();
    });
  }
}

void BackGroundPopup::OnDestroyed() {
  _showListener.Dispose();
  _hideListener.Dispose();
  _hiddenListener.Dispose();
  // Still active if the object is destroyed while the popup is open, because OnHideBegin has not
  // run then.
  _disposable.Dispose();
  if (_scrollToSelectionRoutine.IsValid()) engine::RoutineScheduler::Current().Kill(_scrollToSelectionRoutine);
}

void BackGroundPopup::Init(std::int32_t currentBgIndex) {
  _currentBgIndex = currentBgIndex;
  _data.emplace();
  for (std::int32_t i = 0; i < BACKGROUND_COUNT; ++i) _data->push_back(BgItemData{i});
  auto& routines = engine::RoutineScheduler::Current();
  // A second Init while the first is still waiting for layout must not leave two routines
  // scrolling the same list.
  if (_scrollToSelectionRoutine.IsValid()) routines.Kill(_scrollToSelectionRoutine);
  _scrollToSelectionRoutine = routines.Run(ScrollToSelection(), Object().Scope().Token());
}

bool BackGroundPopup::IsScrollingToSelection() const {
  return _scrollToSelectionRoutine.IsValid() &&
         engine::RoutineScheduler::Current().IsRunning(_scrollToSelectionRoutine);
}

engine::Routine BackGroundPopup::ScrollToSelection() {
  if (auto list = scroller.lock()) list->ReloadData(0.0f);
  // Counts only frames without a size: 1 to 7 each wait another frame and 8 fails the test. With
  // the first wait below, the jump comes after at most eight frames, laid out or not.
  int attempts = 0;
  co_await engine::WaitForOneFrame();
  while (true) {
    auto list = scroller.lock();
    // Layout here is immediate; the wait only covers a list that has not been given its size yet.
    if (list && list->ScrollSize() <= MIN_SCROLL_SIZE && ++attempts < MAX_LAYOUT_WAIT_FRAMES) {
      co_await engine::WaitForOneFrame();
      continue;
    }
    JumpToCurrentRow();
    // Clearing the handle makes IsScrollingToSelection false and leaves nothing for Init or
    // OnDestroyed to kill.
    _scrollToSelectionRoutine = {};
    co_return;
  }
}

void BackGroundPopup::JumpToCurrentRow() {
  auto list = scroller.lock();
  if (!list || !_data || _data->empty()) return;
  const std::int32_t count = static_cast<std::int32_t>(_data->size());
  // Turns a background index into a row and keeps it inside the list: with ten entries, two to a
  // row, index 7 gives row 3, and index 25 gives 12, clamped to the last row, 4.
  std::int32_t row = _numberCellPerRow != 0 ? _currentBgIndex / _numberCellPerRow : 0;
  const std::int32_t rows = _numberCellPerRow > 0 ? (count + _numberCellPerRow - 1) / _numberCellPerRow : 0;
  row = rows - 1 < 0 ? 0 : std::clamp(row, 0, rows - 1);
  list->JumpToDataIndex(row, 0.0f, 0.0f, true);
}

int BackGroundPopup::GetNumberOfCells(engine::RecyclingList&) {
  if (!_data || _numberCellPerRow <= 0) return 0;
  // Rounds up so that a partly filled last row counts: 10 entries make (10 + 1) / 2 = 5 rows, 11
  // make 6.
  return static_cast<int>((_data->size() + static_cast<std::size_t>(_numberCellPerRow) - 1) /
                          static_cast<std::size_t>(_numberCellPerRow));
}

float BackGroundPopup::GetCellViewSize(engine::RecyclingList&, int) { return cellHeight; }

engine::RecyclingListCell* BackGroundPopup::GetCellView(engine::RecyclingList& list, int dataIndex, int) {
  auto& row = list.GetCellView<BgCellView>(rowTemplate);
  // dataIndex counts rows, so row 3 starts at background 6 and is named "Cell 6 to 7".
  const std::int32_t first = dataIndex * _numberCellPerRow;
  const std::int32_t last = first + _numberCellPerRow - 1;
  row.Object().SetName("Cell " + std::to_string(first) + " to " + std::to_string(last));
  // Stands in for the entries before Init; every slot then lies past the end and is emptied.
  static const std::vector<BgItemData> none;
  row.SetData(first, _currentBgIndex, _data ? *_data : none);
  return &row;
}

void BackGroundPopup::OnShow() {
  std::weak_ptr<engine::Popup> popup = _popupRef;
  _disposable = engine::EventRouter::Default().Subscribe<SelectBackground>([popup](const SelectBackground&) {
    if (auto owner = popup.lock()) owner->Hide();
  });
}

void BackGroundPopup::OnHideBegin() {
  SaveBgPopupScrollPosition();
  _disposable.Dispose();
}

void BackGroundPopup::SaveBgPopupScrollPosition() {
  auto list = scroller.lock();
  if (!list) return;
  // Our list is its own scroll rectangle: when it cannot scroll there is no position worth keeping.
  if (list->ScrollSize() <= MIN_SCROLL_SIZE) return;
  const float position = list->NormalizedScrollPosition();
  // std::clamp would let a NaN through, so it is dropped here; a finite overscroll such as 1.02 is
  // stored as 1.
  if (!std::isfinite(position)) return;
  auto& preferences = engine::AppStorage::Preferences();
  preferences.SetFloat(GameConstants::BG_POPUP_SCROLL_NORM_KEY, std::clamp(position, 0.0f, 1.0f));
  preferences.Save();
}

void BackGroundPopup::ShowAdInGameplay() {
  engine::Log::Info("Show banner ad at call back after close background popup");
  engine::BroadcastChannel::Publish(ShowAdsInGameView{});
}

}  // namespace quelmar

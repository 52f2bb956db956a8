#pragma once
// The background popup ("BackgroundPopup"): the ten gun screen backgrounds as thumbnails, two to a row in
// a vertical recycling list, the current one marked and its row scrolled to the top. A tap on a thumbnail
// closes it (the gun view applies the choice); once it has closed, the game view's ads come back.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/modes/gun/BgItemData.h"
#include "engine/messaging/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/IRecyclingListDataSource.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RecyclingListCell.h"

namespace quelmar {

class BackGroundPopup : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  static constexpr std::int32_t BACKGROUND_COUNT = 10;
  // Frames the scroll to the current row waits at most for the list to be laid out.
  static constexpr int MAX_LAYOUT_WAIT_FRAMES = 8;

  // Set in the template.
  std::weak_ptr<engine::Button> closeButton;
  std::weak_ptr<engine::RecyclingList> scroller;
  engine::CellTemplate rowTemplate;
  float cellHeight = 0.0f;

  void Init(std::int32_t currentBgIndex);
  void SaveBgPopupScrollPosition();
  void ShowAdInGameplay();

  int GetNumberOfCells(engine::RecyclingList& list) override;
  float GetCellViewSize(engine::RecyclingList& list, int dataIndex) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingList& list, int dataIndex, int cellIndex) override;

  std::int32_t CurrentBgIndex() const { return _currentBgIndex; }
  const std::optional<std::vector<BgItemData>>& Data() const { return _data; }
  bool IsScrollingToSelection() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  engine::Routine ScrollToSelection();
  void JumpToCurrentRow();
  void OnShow();
  void OnHideBegin();

  std::optional<std::vector<BgItemData>> _data;
  std::int32_t _numberCellPerRow = 2;
  std::weak_ptr<engine::Popup> _popupRef;
  std::int32_t _currentBgIndex = 0;
  engine::Subscription _disposable;
  engine::RoutineHandle _scrollToSelectionRoutine;

  engine::Subscription _showListener;
  engine::Subscription _hideListener;
  engine::Subscription _hiddenListener;
};

}  // namespace quelmar

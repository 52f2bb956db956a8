/*
 * Each start of showing launches a routine that waits, then applies the stored drawing order.
 */
#include "app/views/CustomUIPopup.h"

#include "engine/loop/Engine.h"
#include "engine/ui/PopupDatabase.h"

namespace quelmar {

CustomUIPopup* CustomUIPopup::FromDatabase(const std::string& name) {
  return engine::PopupDatabase::Instance().GetPopup<CustomUIPopup>(name);
}

void CustomUIPopup::OnViewCreated() {
  _showBegin = onShowBegin.Subscribe([this] {
    auto& routines = GetEngine().Routines();
    // Ends the wait of an earlier showing, so the frames count from the latest one.
    routines.Kill(_applyRoutine);
    _applyRoutine = routines.Run(ApplySortingOrderLater(), Scope().Token());
  });
}

engine::Routine CustomUIPopup::ApplySortingOrderLater() {
  co_await engine::WaitForFrames(SORTING_ORDER_DELAY_FRAMES);
  // Read after the wait, so a SetSortingOrder made meanwhile still counts.
  ApplySortingOrder(_customSortingOrder);
}

}  // namespace quelmar

#pragma once
// The popup every popup template of the app carries. Showing is the framework's own; on top of it, the
// drawing order the popup stack asks for (SetSortingOrder) is applied three frames after showing begins.

#include <string>

#include "engine/messaging/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/ui/Popup.h"

namespace quelmar {

class CustomUIPopup : public engine::Popup {
 public:
  static constexpr int SORTING_ORDER_DELAY_FRAMES = 3;

  // A fresh instance of the named popup from the popup database; null (logged) when there is none or
  // the template carries no CustomUIPopup.
  static CustomUIPopup* FromDatabase(const std::string& name);

  // Kept until the next showing has run three frames; then it becomes the drawing order.
  void SetSortingOrder(int value) { _customSortingOrder = value; }
  int CustomSortingOrder() const { return _customSortingOrder; }

 protected:
  void OnViewCreated() override;

 private:
  engine::Routine ApplySortingOrderLater();

  int _customSortingOrder = MAX_POPUP_SORTING_ORDER;
  engine::Subscription _showBegin;
  engine::RoutineHandle _applyRoutine;
};

}  // namespace quelmar

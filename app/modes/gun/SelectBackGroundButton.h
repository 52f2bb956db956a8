#pragma once
// A button component for scene data: opens the "SelectBackGroundUIPopup" popup on the "None" stack,
// keeping the popups beneath it open.

#include "engine/scene/Component.h"

namespace quelmar {

class SelectBackGroundButton : public engine::Component {
 public:
  static constexpr int POPUP_SORTING_ORDER = 3276;

  void OnClick();
};

}  // namespace quelmar

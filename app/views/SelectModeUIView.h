#pragma once
// The mode-selection view, the home screen. The back key leaves it where it is.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/CustomViewShowAds.h"

namespace quelmar {

class SelectModeUIView : public CustomViewShowAds {
 public:
  std::string_view ViewId() const override { return GameConstants::SELECT_MODE_VIEW_NAME; }
  void OnBackPressed(const engine::BackButtonSignal& signal) override;
};

}  // namespace quelmar

#pragma once
// The taser mode's view.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/GameUIView.h"

namespace quelmar {

class TaserGameUIView : public GameUIView {
 public:
  std::string_view ViewId() const override { return GameConstants::TASER_GAME_VIEW_NAME; }
};

}  // namespace quelmar

#pragma once
// The bomb mode's view.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/GameUIView.h"

namespace quelmar {

class BombGameUIView : public GameUIView {
 public:
  std::string_view ViewId() const override { return GameConstants::BOOM_GAME_VIEW_NAME; }
};

}  // namespace quelmar

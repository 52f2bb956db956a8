#pragma once
// The gun mode's view.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/GameUIView.h"

namespace quelmar {

class GunGameUIView : public GameUIView {
 public:
  std::string_view ViewId() const override { return GameConstants::GUN_GAME_VIEW_NAME; }
};

}  // namespace quelmar

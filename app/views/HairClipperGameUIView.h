#pragma once
// The hair clipper mode's view.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/GameUIView.h"

namespace quelmar {

class HairClipperGameUIView : public GameUIView {
 public:
  std::string_view ViewId() const override { return GameConstants::HAIR_CLIPPER_GAME_VIEW_NAME; }
};

}  // namespace quelmar

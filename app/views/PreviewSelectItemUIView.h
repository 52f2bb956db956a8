#pragma once
// The item preview list of a mode; it reports "GameView" when visible, as the game views do.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/GameUIView.h"

namespace quelmar {

class PreviewSelectItemUIView : public GameUIView {
 public:
  std::string_view ViewId() const override { return GameConstants::SELECT_PREVIEW_VIEW_NAME; }
};

}  // namespace quelmar

#pragma once
// The base of the game views (and of the item preview view): besides the advertisement view's steps, it
// reports "GameView" as an opened view to analytics each time it has become visible.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/CustomViewShowAds.h"

namespace quelmar {

class GameUIView : public CustomViewShowAds {
 public:
  std::string_view ViewId() const override { return GameConstants::GAME_VIEW_NAME; }
  void ExtraActionOnVisible() override;
};

}  // namespace quelmar

#pragma once
// The welcome view shown after loading.

#include <string_view>

#include "app/core/GameConstants.h"
#include "app/views/CustomViewShowAds.h"

namespace quelmar {

class WelcomeUIView : public CustomViewShowAds {
 public:
  std::string_view ViewId() const override { return GameConstants::WELCOME_VIEW_NAME; }
};

}  // namespace quelmar

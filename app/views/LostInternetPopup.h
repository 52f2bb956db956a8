#pragma once
// The lost-connection popup's component: its first button opens the device's connection settings. The
// popup stays open; the view controller closes it when the connection returns.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Popup.h"

namespace quelmar {

class LostInternetPopup : public engine::Component {
 protected:
  void OnStart() override;

 private:
  std::weak_ptr<engine::Popup> _ref;
};

}  // namespace quelmar

#pragma once
// The broken-screen popup: a cracked-glass picture over the screen until its close button is released.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"

namespace quelmar {

class BrokenScreenPopup : public engine::Component {
 public:
  std::weak_ptr<engine::Button> closeButton;
  std::weak_ptr<engine::Popup> popupRef;

 protected:
  void OnStart() override;
};

}  // namespace quelmar

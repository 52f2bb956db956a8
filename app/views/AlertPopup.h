#pragma once
// A message popup with a confirm and a cancel button; both close the popup, and the confirm button also
// runs the actions given to SetConfirmButton.

#include <functional>
#include <memory>

#include "app/views/CommonMessagePopup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"

namespace quelmar {

class AlertPopup : public CommonMessagePopup {
 public:
  std::weak_ptr<engine::Button> confirmButton;
  std::weak_ptr<engine::Button> cancelButton;

  // Adds an action to the confirm button's release.
  void SetConfirmButton(std::function<void()> actionOnconfirm);

 protected:
  void OnStart() override;

 private:
  std::weak_ptr<engine::Popup> _popupRef;
};

}  // namespace quelmar

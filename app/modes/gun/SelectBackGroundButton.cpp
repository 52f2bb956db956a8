/*
 * Looks the popup up by name at each click and puts it on the popup stack; when the lookup finds
 * nothing, the stack is left as it was.
 */
#include "app/modes/gun/SelectBackGroundButton.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"

namespace quelmar {

void SelectBackGroundButton::OnClick() {
  CustomUIPopup* popup = CustomUIPopup::FromDatabase(std::string(GameConstants::POPUP_SELECTBACKGROUND_NAME));
  if (popup == nullptr) return;
  PopupStackManager::AddPopupToStack(popup, KeepCurrent{}, POPUP_SORTING_ORDER,
                                     std::string(PopupStackManager::DEFAULT_CATEGORY));
}

}  // namespace quelmar

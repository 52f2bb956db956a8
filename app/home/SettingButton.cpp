/*
 * Turns a click on its object's button into the settings popup. The click first has to win the
 * shared "System" lock; only then is the popup fetched and put on the stack.
 */
#include "app/home/SettingButton.h"

#include <memory>
#include <string>

#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/UIButtonExtensions.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace quelmar {

void SettingButton::OnCreated() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) return;
  UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerClick, Scope().Bind([this] { OnClick(); }));
}

void SettingButton::OnClick() {
  // A successful try also takes the lock for TAP_LOCK_SECONDS, so a quick second tap is refused
  // here before it can fetch another popup.
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "",
                                                        ButtonGuardClickHandler::TAP_LOCK_SECONDS)) {
    return;
  }
  CustomUIPopup* popup = CustomUIPopup::FromDatabase(std::string(GameConstants::POPUP_SETTING_NAME));
  // No popup under that name: the tap ends here, with the lock already taken.
  if (popup == nullptr) return;
  PopupStackManager::AddPopupToStack(popup, KeepCurrent{}, SETTING_POPUP_SORTING_ORDER,
                                     std::string(PopupStackManager::DEFAULT_CATEGORY));
}

}  // namespace quelmar

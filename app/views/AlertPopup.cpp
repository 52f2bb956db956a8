/*
 * Finds the nearest popup at or above this object when the component starts and makes both buttons
 * hide it on pointer release. Further confirm actions are added as separate triggers on the same
 * button.
 */
#include "app/views/AlertPopup.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

void AlertPopup::OnStart() {
  for (engine::SceneObject* node = &Object(); node != nullptr; node = node->Parent()) {
    if (auto* popup = node->GetComponent<engine::Popup>()) {
      _popupRef = engine::WeakRef(*popup);
      break;
    }
  }
  // If no ancestor has a popup, or it is destroyed before the release, the weak reference does not
  // lock and hide does nothing.
  auto hide = [weak = _popupRef] {
    if (auto popup = weak.lock()) popup->Hide();
  };
  if (auto button = confirmButton.lock()) button->AddTrigger(engine::TriggerKind::PointerUp, hide);
  if (auto button = cancelButton.lock()) button->AddTrigger(engine::TriggerKind::PointerUp, hide);
}

void AlertPopup::SetConfirmButton(std::function<void()> actionOnconfirm) {
  if (!actionOnconfirm) return;
  auto button = confirmButton.lock();
  if (!button) {
    engine::Log::Warning("[AlertPopup] No confirm button for the action");
    return;
  }
  button->AddTrigger(engine::TriggerKind::PointerUp, std::move(actionOnconfirm));
}

}  // namespace quelmar

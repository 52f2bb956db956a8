/*
 * Makes releasing the close button hide the popup on the same object, through a weak reference
 * that a late release may find expired.
 */
#include "app/modes/common/BrokenScreenPopup.h"

#include "engine/scene/SceneObject.h"

namespace quelmar {

void BrokenScreenPopup::OnStart() {
  if (auto* popup = Object().GetComponent<engine::Popup>()) popupRef = engine::WeakRef(*popup);
  auto button = closeButton.lock();
  if (!button) return;
  button->AddTrigger(engine::TriggerKind::PointerUp, [weak = popupRef] {
    if (auto popup = weak.lock()) popup->Hide();
  });
}

}  // namespace quelmar

/*
 * Climbs from this object to the nearest popup, then searches down from that popup for a button to
 * give a click trigger. If either is missing, an error is logged and no trigger is added. The
 * bridge is looked up at each click, so it need not exist at start.
 */
#include "app/views/LostInternetPopup.h"

#include "app/core/GameSingleton.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace quelmar {
namespace {

engine::Popup* FindPopup(engine::SceneObject& object) {
  for (engine::SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    if (auto* popup = node->GetComponent<engine::Popup>()) return popup;
  }
  return nullptr;
}

// The first button below the popup, depth first, leaving out the overlay's (which only stands for taps
// around the content).
engine::Button* FirstButton(engine::SceneObject& object, const engine::SceneObject* overlay) {
  // Returning here skips everything beneath the overlay too; a null overlay matches no object, so
  // the full tree is searched.
  if (&object == overlay) return nullptr;
  // An object's own button wins over its children's, including one on the popup's object itself.
  if (auto* button = object.GetComponent<engine::Button>()) return button;
  for (const auto& child : object.Children()) {
    if (child->IsDestroyed()) continue;
    if (auto* found = FirstButton(*child, overlay)) return found;
  }
  return nullptr;
}

}  // namespace

void LostInternetPopup::OnStart() {
  engine::Popup* popup = FindPopup(Object());
  if (popup == nullptr) {
    engine::Log::Error("[LostInternetPopup] No popup on " + Object().Name());
    return;
  }
  _ref = engine::WeakRef(*popup);
  engine::Button* button = FirstButton(popup->Object(), popup->Overlay());
  if (button == nullptr) {
    engine::Log::Error("[LostInternetPopup] The popup has no button to open the connection settings");
    return;
  }
  button->AddTrigger(engine::TriggerKind::PointerClick, [] {
    GameSingleton* root = GameSingleton::TryInstance();
    if (root == nullptr || !root->HasNativeBridge()) {
      engine::Log::Warning("[LostInternetPopup] No native bridge to open the connection settings");
      return;
    }
    root->NativeBridge().OpenInternetSetting();
  });
}

}  // namespace quelmar

/*
 * Turns the names used in scripts into live scene objects and tells what those objects show.
 * Resolve picks a starting object from the first path segment and walks down one segment at a
 * time. Nothing is remembered between calls, so the answer follows the scene as it is at that
 * moment.
 */
#include "platform/desktop/program/SceneObjectPath.h"

#include "app/core/ServiceLocator.h"
#include "app/views/SimpleViewController.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "engine/ui/View.h"
#include "platform/desktop/program/Script.h"

namespace desktop {

engine::View* SceneObjectPath::FindView(const std::string& name) {
  auto& services = quelmar::ServiceLocator::Instance();
  if (!services.IsRegistered<quelmar::SimpleViewController>()) return nullptr;
  return services.Resolve<quelmar::SimpleViewController>().GetView(name);
}

engine::Popup* SceneObjectPath::FindPopup(const std::string& name) {
  engine::Popup* found = nullptr;
  // The last match wins, so which popup counts as newest rests on the order FindObjectsOfType
  // lists them in.
  for (engine::Popup* popup : engine::Engine::Current().Scenes().FindObjectsOfType<engine::Popup>(true)) {
    if (popup->PopupName() == name && !popup->IsDestroyed()) found = popup;
  }
  return found;
}

engine::SceneObject* SceneObjectPath::Resolve(const std::string& path, bool includeInactive) {
  auto segments = SplitPath(path);
  if (!segments) return nullptr;
  engine::SceneObject* current = nullptr;
  // SplitPath never succeeds with an empty list, so there is a first segment.
  const std::string& first = (*segments)[0];
  // The order decides between equal names: a popup comes before a view, and either before a plain
  // object.
  if (auto* popup = FindPopup(first)) {
    current = &popup->Object();
  } else if (auto* view = FindView(first)) {
    current = &view->Object();
  } else {
    current = engine::Engine::Current().Scenes().FindByName(first);
  }
  for (std::size_t i = 1; current != nullptr && i < segments->size(); ++i) {
    current = current->FindDescendantOrLinked((*segments)[i], includeInactive);
  }
  return current;
}

bool SceneObjectPath::IsShown(const engine::SceneObject& object) {
  // The whole chain is checked, because an object under a destroyed parent is going away with it.
  for (const engine::SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    if (node->IsDestroyed()) return false;
  }
  return object.ActiveInHierarchy() && engine::CanvasGroup::EffectiveAlpha(object) > 0.0f;
}

std::optional<std::string> SceneObjectPath::ShownText(const engine::SceneObject& object) {
  const engine::Label* label = object.GetComponent<engine::Label>();
  if (label == nullptr) label = object.GetComponentInChildren<engine::Label>(true);
  if (label == nullptr) return std::nullopt;
  return label->text;
}

}  // namespace desktop

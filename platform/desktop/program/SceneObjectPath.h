#pragma once
// The object a script PATH names: the first segment is a view (by id) or an open popup (by name), or any
// active object of that name; every later segment is found at any depth below the previous one and below
// the objects linked to it or to anything under it (SceneObject::AddLinkedObject). Taps go to active
// objects only; the expectations look at hidden ones too.

#include <optional>
#include <string>

namespace engine {
class Popup;
class SceneObject;
class View;
}  // namespace engine

namespace desktop {

class SceneObjectPath {
 public:
  static engine::SceneObject* Resolve(const std::string& path, bool includeInactive = false);
  // Drawn on screen: active with every parent, not being destroyed, and not faded out by a canvas group
  // (a hidden view's) at or above it.
  static bool IsShown(const engine::SceneObject& object);
  // The text a label at or below the object shows (its own label first), or nullopt without one.
  static std::optional<std::string> ShownText(const engine::SceneObject& object);

  // The registered view of that name, or null.
  static engine::View* FindView(const std::string& name);
  // The newest live popup instance made under `name`, or null.
  static engine::Popup* FindPopup(const std::string& name);
};

}  // namespace desktop

#pragma once
// The popups the app can open, by name: each name has a template builder that fills a fresh root object
// with the popup's content and its Popup component (or a class derived from it). Every GetPopup makes a
// new instance, hidden, under the popup container; the instance destroys itself once it has finished
// hiding. One per engine (Instance() is the current engine's): content registers the app's popups at
// start-up.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Popup.h"

namespace engine {

class PopupDatabase {
 public:
  // Builds the popup under `root` (a full-screen rectangle named after the popup, inactive while the
  // builder runs, so every component's creation step sees the fields the builder set).
  using Builder = std::function<void(SceneObject& root)>;

  static PopupDatabase& Instance();

  PopupDatabase() = default;
  PopupDatabase(const PopupDatabase&) = delete;
  PopupDatabase& operator=(const PopupDatabase&) = delete;

  // Replaces an earlier template of the same name. Throws ArgumentError for an empty name or builder.
  void Register(const std::string& name, Builder builder);
  bool Contains(const std::string& name) const { return _templates.count(name) != 0; }

  // A fresh, hidden instance of the popup named `name`; null, with an error in the log, when the name is
  // unknown, the builder fails, or what it built has no popup (the half-built instance is destroyed).
  Popup* GetPopup(const std::string& name);
  // The same, as the instance's component of type T (null, and the instance destroyed, if it has none).
  template <typename T>
  T* GetPopup(const std::string& name) {
    Popup* popup = GetPopup(name);
    if (popup == nullptr) return nullptr;
    if (auto* typed = popup->Object().GetComponentInChildren<T>(true)) return typed;
    DiscardWrongKind(*popup, name);
    return nullptr;
  }

  // The object new instances are placed under (null: the roots of the active scene).
  void SetContainer(SceneObject* container);
  SceneObject* Container() const;

 private:
  static void DiscardWrongKind(Popup& popup, const std::string& name);

  std::map<std::string, Builder> _templates;
  std::weak_ptr<SceneObject> _container;
};

}  // namespace engine

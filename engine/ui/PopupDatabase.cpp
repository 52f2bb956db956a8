/*
 * Keeps popup builders by name and turns one into a live popup on request. GetPopup creates an
 * inactive root under the container, lets the builder fill it, finds the Popup in the result,
 * names it and activates the root. If a step fails, the root is destroyed with all that was built
 * under it, and the caller gets null.
 */
#include "engine/ui/PopupDatabase.h"

#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

PopupDatabase& PopupDatabase::Instance() { return Engine::Current().Subsystem<PopupDatabase>(); }

void PopupDatabase::Register(const std::string& name, Builder builder) {
  if (name.empty()) throw ArgumentError("PopupDatabase::Register: the popup name is empty", "name");
  if (!builder) throw ArgumentError("PopupDatabase::Register: the builder of '" + name + "' is empty", "builder");
  _templates[name] = std::move(builder);
}

void PopupDatabase::SetContainer(SceneObject* container) {
  // Only a weak reference is kept: once the container is destroyed, Container() gives null and new
  // popups go to the scene's roots.
  _container = container != nullptr ? container->Weak() : std::weak_ptr<SceneObject>{};
}

SceneObject* PopupDatabase::Container() const {
  auto container = _container.lock();
  return container && !container->IsDestroyed() ? container.get() : nullptr;
}

Popup* PopupDatabase::GetPopup(const std::string& name) {
  auto found = _templates.find(name);
  if (found == _templates.end()) {
    Log::Error("[PopupDatabase] No popup named '" + name + "' in the database");
    return nullptr;
  }
  // A copy: the builder may register templates and so move the map's entries.
  Builder builder = found->second;

  SceneObject& root = SceneObject::Create(name, Container());
  root.SetActive(false);
  root.AddComponent<RectTransform>().FillParent();
  if (!GuardedCall([&] { return "[PopupDatabase] Building popup '" + name + "'"; }, [&] { builder(root); },
                   FailureLog::App)) {
    root.Destroy();
    return nullptr;
  }
  Popup* popup = root.GetComponent<Popup>();
  if (popup == nullptr) popup = root.GetComponentInChildren<Popup>(true);
  if (popup == nullptr) {
    Log::Error("[PopupDatabase] The template of '" + name + "' built no popup");
    root.Destroy();
    return nullptr;
  }
  // Set before the root is activated, so code that runs on activation already reads the database
  // name through DisplayName.
  popup->_popupName = name;
  root.SetActive(true);
  return popup;
}

void PopupDatabase::DiscardWrongKind(Popup& popup, const std::string& name) {
  Log::Error("[PopupDatabase] The popup '" + name + "' is not of the kind asked for");
  // The instance's root is the ancestor placed directly under the container.
  SceneObject* container = Instance().Container();
  // The popup may sit deeper than the root: with container/root/panel and the popup on panel, the
  // climb stops at root. With no container it goes up to the object without a parent.
  SceneObject* root = &popup.Object();
  while (root->Parent() != nullptr && root->Parent() != container) root = root->Parent();
  root->Destroy();
}

}  // namespace engine

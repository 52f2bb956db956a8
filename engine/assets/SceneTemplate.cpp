/*
 * Builds a named tree under a parent with the registered builder, and derives a default root name
 * from an address.
 */
#include "engine/assets/SceneTemplate.h"

#include <string_view>

#include "engine/scene/SceneObject.h"

namespace engine {

SceneObject& SceneTemplate::Instantiate(SceneObject* parent) const {
  SceneObject& root = SceneObject::Create(_name, parent);
  root.SetActive(false);
  try {
    if (_builder) _builder(root);
  } catch (...) {
    root.Destroy();
    throw;
  }
  if (_activation == TemplateActivation::Active) root.SetActive(true);
  return root;
}

std::string SceneTemplate::DefaultName(const std::string& address) {
  constexpr std::string_view PREFAB_ENDING = ".prefab";
  std::string name = address.substr(address.find_last_of('/') == std::string::npos ? 0 : address.find_last_of('/') + 1);
  // "ui/Shop.prefab" gives "Shop"; a last part that is exactly ".prefab" is kept, since cutting it
  // would leave an empty name.
  if (name.size() > PREFAB_ENDING.size() && name.ends_with(PREFAB_ENDING))
    name.resize(name.size() - PREFAB_ENDING.size());
  return name;
}

}  // namespace engine

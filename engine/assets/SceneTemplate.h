#pragma once
// A template of scene objects (a view, a popup, an item visual): a builder registered in code under an
// address. Every Instantiate makes a new object tree.
//
// The root is made inactive, filled by the builder, and only then activated, so the components of the
// tree hear OnCreated once the whole tree exists, and not while it is half built. A template registered
// with TemplateActivation::Inactive leaves its root inactive for the caller to activate.

#include <functional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class SceneObject;

enum class TemplateActivation { Active, Inactive };

class SceneTemplate : public Asset {
 public:
  static constexpr AssetType ASSET_TYPE = AssetType::Template;
  // Fills `root` (already named after the template) with components and children.
  using Builder = std::function<void(SceneObject& root)>;

  SceneTemplate(std::string address, std::string name, Builder builder, TemplateActivation activation)
      : Asset(std::move(address), ASSET_TYPE),
        _name(std::move(name)),
        _builder(std::move(builder)),
        _activation(activation) {}

  // The name each instance's root gets.
  const std::string& Name() const { return _name; }
  TemplateActivation Activation() const { return _activation; }

  // Makes a new tree as the last child of `parent`, or as a root of the active scene when it is null; the
  // root's local placement is what the builder gave it. A builder that throws leaves nothing behind: the
  // half-built tree is destroyed and the failure passed on.
  SceneObject& Instantiate(SceneObject* parent = nullptr) const;

  // The root name for an address: its last path part, without a ".prefab" ending.
  static std::string DefaultName(const std::string& address);

 private:
  std::string _name;
  Builder _builder;
  TemplateActivation _activation;
};

}  // namespace engine

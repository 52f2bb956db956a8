#pragma once
// A loaded scene: a named list of root objects. The scene manager holds the active scene and the scene of
// objects that survive scene loads.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return _roots; }

 private:
  friend class SceneObject;
  friend class SceneManager;

  void AddRoot(std::shared_ptr<SceneObject> object);
  std::shared_ptr<SceneObject> TakeRoot(SceneObject* object);

  std::string _name;
  std::vector<std::shared_ptr<SceneObject>> _roots;
};

}  // namespace engine

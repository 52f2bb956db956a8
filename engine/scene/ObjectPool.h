#pragma once
// Reusable scene objects made from one template, for things spawned again and again (effect instances).
// Get lends an idle object (made anew only when none is idle), activated under the asked parent; Release
// deactivates it and keeps it for the next Get. Once the pool is warm (Prewarm, or as many objects made as
// are lent at once) a Get under the parent the object was released under allocates nothing.
//
// The pool holds its objects weakly: an object destroyed with its parent (or by a scene load) is simply
// forgotten. Idle objects are destroyed with the pool; lent ones stay with their holders.

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;
class SceneTemplate;

class ObjectPool {
 public:
  // Makes one new object under `parent` (null: a root of the active scene).
  using Factory = std::function<SceneObject&(SceneObject* parent)>;

  // Throws ArgumentError for an empty factory.
  explicit ObjectPool(Factory factory);
  // Objects instantiated from `sceneTemplate`; throws ArgumentError for a null template.
  static ObjectPool FromTemplate(std::shared_ptr<const SceneTemplate> sceneTemplate);

  ObjectPool(ObjectPool&&) noexcept = default;
  ObjectPool& operator=(ObjectPool&&) noexcept;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ~ObjectPool();

  // Makes idle objects under `parent` until `count` are idle.
  void Prewarm(std::size_t count, SceneObject* parent = nullptr);
  // An idle object (or a new one), moved under `parent` when it is elsewhere, and activated.
  SceneObject& Get(SceneObject* parent = nullptr);
  // Deactivates a lent object where it is and keeps it for reuse. False (with a warning) for an object
  // this pool did not lend or that is already back.
  bool Release(SceneObject& object);
  // Destroys the idle objects; lent ones are forgotten and stay with their holders.
  void Clear();

  std::size_t IdleCount() const;
  std::size_t LentCount() const;

 private:
  struct Entry {
    std::weak_ptr<SceneObject> object;
    const SceneObject* address = nullptr;  // the key in _indexOf; never dereferenced
    bool lent = false;
  };

  std::size_t Make(SceneObject* parent);
  void Forget(std::size_t index);

  Factory _factory;
  std::vector<Entry> _entries;
  std::vector<std::size_t> _idle;       // indexes into _entries, the last one lent first
  std::vector<std::size_t> _freeSlots;  // entries of forgotten objects, reused by Make
  std::unordered_map<const SceneObject*, std::size_t> _indexOf;
};

}  // namespace engine

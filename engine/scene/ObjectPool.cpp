/*
 * Lends scene objects and takes them back through numbered slots. Make stores a weak reference to
 * a new object in _entries, and the other containers refer to it by index, so an entry keeps its
 * place for as long as it is in use. Release finds the slot by the object's address and puts it on
 * _idle; Get takes the latest one from there, passing the slots of vanished objects to _freeSlots
 * for Make to fill again.
 */
#include "engine/scene/ObjectPool.h"

#include <string>
#include <utility>

#include "engine/assets/SceneTemplate.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// An object whose destruction (or an ancestor's) is under way goes at the end of the frame: not to be lent.
bool IsGoing(const SceneObject& object) {
  // Destroy marks only the object it is called on, so a child of a doomed parent is recognised
  // only by climbing.
  for (const SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    if (node->IsDestroyed()) return true;
  }
  return false;
}

}  // namespace

ObjectPool::ObjectPool(Factory factory) : _factory(std::move(factory)) {
  if (!_factory) throw ArgumentError("ObjectPool: the factory is empty", "factory");
}

ObjectPool ObjectPool::FromTemplate(std::shared_ptr<const SceneTemplate> sceneTemplate) {
  if (!sceneTemplate) throw ArgumentError("ObjectPool: the template is null", "sceneTemplate");
  return ObjectPool([sceneTemplate = std::move(sceneTemplate)](SceneObject* parent) -> SceneObject& {
    return sceneTemplate->Instantiate(parent);
  });
}

ObjectPool& ObjectPool::operator=(ObjectPool&& other) noexcept {
  if (this != &other) {
    // The entries are weak, so overwriting them would leave this pool's idle objects inactive in
    // the scene with nobody to reuse them.
    Clear();
    _factory = std::move(other._factory);
    _entries = std::move(other._entries);
    _idle = std::move(other._idle);
    _freeSlots = std::move(other._freeSlots);
    _indexOf = std::move(other._indexOf);
  }
  return *this;
}

ObjectPool::~ObjectPool() { Clear(); }

// Returns the slot of the new object, marked as not lent; the caller either lends it or puts it on
// _idle.
std::size_t ObjectPool::Make(SceneObject* parent) {
  SceneObject& made = _factory(parent);
  Entry entry{made.Weak(), &made, false};
  std::size_t index;
  if (!_freeSlots.empty()) {
    index = _freeSlots.back();
    _freeSlots.pop_back();
    _entries[index] = std::move(entry);
  } else {
    index = _entries.size();
    _entries.push_back(std::move(entry));
  }
  _indexOf[&made] = index;
  // Room for every object to be idle at once, so that Release never allocates.
  if (_idle.capacity() < _entries.size()) _idle.reserve(_entries.size() * 2);
  return index;
}

void ObjectPool::Forget(std::size_t index) {
  Entry& entry = _entries[index];
  auto found = _indexOf.find(entry.address);
  // The address may by now belong to a newer object. If the object of slot 2 died and a new one at
  // the same address got slot 5, the map says 5, and forgetting slot 2 must not remove that.
  if (found != _indexOf.end() && found->second == index) _indexOf.erase(found);
  entry = Entry{};
  _freeSlots.push_back(index);
}

void ObjectPool::Prewarm(std::size_t count, SceneObject* parent) {
  while (IdleCount() < count) {
    const std::size_t index = Make(parent);
    if (auto object = _entries[index].object.lock()) object->SetActive(false);
    _idle.push_back(index);
  }
}

SceneObject& ObjectPool::Get(SceneObject* parent) {
  while (!_idle.empty()) {
    const std::size_t index = _idle.back();
    _idle.pop_back();
    std::shared_ptr<SceneObject> object = _entries[index].object.lock();
    if (!object || IsGoing(*object)) {
      Forget(index);
      continue;
    }
    _entries[index].lent = true;
    // Moved while still inactive, so OnEnabled runs once and already under the new parent.
    if (object->Parent() != parent) object->SetParent(parent);
    object->SetActive(true);
    return *object;
  }
  const std::size_t index = Make(parent);
  _entries[index].lent = true;
  std::shared_ptr<SceneObject> object = _entries[index].object.lock();
  object->SetActive(true);
  return *object;
}

bool ObjectPool::Release(SceneObject& object) {
  auto found = _indexOf.find(&object);
  // A matching address is not enough: it may be that of a pooled object that died, since reused by
  // an unrelated one. Locking the weak reference tells them apart.
  if (found == _indexOf.end() || _entries[found->second].object.lock().get() != &object) {
    Log::Warning("ObjectPool: '" + object.Name() + "' was not taken from this pool; it is left as it is");
    return false;
  }
  Entry& entry = _entries[found->second];
  // Without this check the slot could be on _idle twice and one object would be lent to two
  // holders.
  if (!entry.lent) {
    Log::Warning("ObjectPool: '" + object.Name() + "' is already back in the pool");
    return false;
  }
  entry.lent = false;
  // OnDisabled callbacks run in here. The slot is not on _idle yet, so a Get from such a callback
  // cannot lend this object halfway through.
  object.SetActive(false);
  _idle.push_back(found->second);
  return true;
}

void ObjectPool::Clear() {
  for (std::size_t index : _idle) {
    // Lent objects lose their entries below, so releasing one afterwards gives the warning and
    // false.
    if (auto object = _entries[index].object.lock(); object && !IsGoing(*object)) object->Destroy();
  }
  _entries.clear();
  _idle.clear();
  _freeSlots.clear();
  _indexOf.clear();
}

std::size_t ObjectPool::IdleCount() const { return _idle.size(); }

std::size_t ObjectPool::LentCount() const {
  std::size_t lent = 0;
  for (const auto& entry : _entries) {
    // A lent object destroyed by its holder without a Release no longer counts.
    if (entry.lent && !entry.object.expired()) ++lent;
  }
  return lent;
}

}  // namespace engine

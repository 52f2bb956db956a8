#pragma once
// Creates scene objects from catalogue templates and records each creation under a tag, so that
// everything created for one purpose (the item a game view shows) is released in one call. A service,
// made by the composition root and found through the registry.

#include <map>
#include <vector>

#include "app/assets/AssetTag.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/InstantiationHandle.h"
#include "engine/core/OwnerScope.h"
#include "engine/scene/Math.h"
#include "engine/tasks/Task.h"

namespace engine {
class SceneObject;
}

namespace quelmar {

class AssetLoader {
 public:
  AssetLoader() = default;

  // A new object from the template at `location`, under `parent` (or at the scene's roots), at local
  // `position`. The creation is recorded under `tag` at once, before it finishes, so a clean of the tag
  // meanwhile releases it too; a failed creation stays recorded until the next clean. Each call makes a
  // new object.
  engine::Task<engine::SceneObject*> InstantiateAssetAsyncU(engine::AssetKey location, AssetTag tag,
                                                            engine::Vec3 position, engine::SceneObject* parent);
  // The object `instantiation` makes, or null when `owner` ended meanwhile: nothing would ever release it
  // then, so it is destroyed at once. For an owner's coroutine, whose own wait ends with its scope.
  static engine::Task<engine::SceneObject*> KeepFor(engine::OwnerToken owner,
                                                    engine::Task<engine::SceneObject*> instantiation);
  // Releases every creation recorded under `tag`, in order (their objects are destroyed at the end of the
  // frame), and forgets them.
  void CleanAssetWithTag(AssetTag tag);
  // The tag's records, created empty on first use.
  std::vector<engine::InstantiationHandle>& GetCacheListGO(AssetTag tag);

 private:
  std::map<AssetTag, std::vector<engine::InstantiationHandle>> _instanceCache;
};

}  // namespace quelmar

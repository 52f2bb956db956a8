/*
 * Starts object creations through the engine's catalogue and keeps a copy of each handle in a
 * per-tag list, which a later clean walks to release them. InstantiateAssetAsyncU is a plain
 * function, so the record is in the list before the caller has a task to await; placement then
 * goes on in a free coroutine with its own handle. KeepFor wraps such a task and never touches the
 * lists.
 */
#include "app/assets/AssetLoader.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

// Needs nothing of the loader once started: the loader may be gone (tests clear the registry) before
// the object arrives.
engine::Task<engine::SceneObject*> PlaceWhenMade(engine::InstantiationHandle handle, engine::Vec3 position) {
  engine::SceneObject* object = co_await handle.WaitAsync();
  if (object != nullptr) object->GetTransform().localPosition = position;
  co_return object;
}

}  // namespace

engine::Task<engine::SceneObject*> AssetLoader::InstantiateAssetAsyncU(engine::AssetKey location, AssetTag tag,
                                                                       engine::Vec3 position,
                                                                       engine::SceneObject* parent) {
  auto handle = engine::AssetCatalogue::Current().InstantiateAsync(location, parent);
  GetCacheListGO(tag).push_back(handle);
  return PlaceWhenMade(std::move(handle), position);
}

engine::Task<engine::SceneObject*> AssetLoader::KeepFor(engine::OwnerToken owner,
                                                        engine::Task<engine::SceneObject*> instantiation) {
  engine::SceneObject* instance = co_await std::move(instantiation);
  // Checked after the wait, because the owner may end while the object is being made; a null
  // result passes through untouched.
  if (owner.IsAlive() || instance == nullptr) co_return instance;
  instance->Destroy();
  co_return nullptr;
}

void AssetLoader::CleanAssetWithTag(AssetTag tag) {
  auto& handles = GetCacheListGO(tag);
  auto& catalogue = engine::AssetCatalogue::Current();
  for (auto& handle : handles) catalogue.Release(handle);
  // Forgetting the handles keeps the next clean from releasing them twice.
  handles.clear();
  catalogue.UnloadUnusedAssets();
}

std::vector<engine::InstantiationHandle>& AssetLoader::GetCacheListGO(AssetTag tag) { return _instanceCache[tag]; }

}  // namespace quelmar

#pragma once
// The one door through which the app loads catalogue assets. One load per key is shared by every caller,
// references are counted per key, the asset is released when the count falls to zero, and each key is
// filed under the groups it was loaded with, so a screen can release its whole group when it is left.
// A static class whose tables belong to the current engine; everything runs on the main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/assets/AssetGroup.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/AssetLoadHandle.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace quelmar {

class AddressableLoader {
 public:
  AddressableLoader() = delete;

  // The asset at `key` (an address or an asset reference) as a T, or null when `cancellationToken` was
  // already cancelled. An empty key fails at once with ArgumentError ("key"). A key already loaded, or
  // being loaded, joins that load and takes one more reference (a finished one yields its asset inside the
  // call, with nothing left to wait for). A new load that fails or is cancelled is
  // logged to the engine log once, leaves the tables as they were, and passes its failure on.
  template <typename T>
  static engine::Task<std::shared_ptr<T>> LoadAssetAsync(engine::AssetKey key, AssetGroup group,
                                                         engine::CancellationToken cancellationToken = {}) {
    auto asset = co_await LoadAssetCore(std::move(key), group, std::move(cancellationToken), engine::AssetTypeOf<T>());
    co_return std::dynamic_pointer_cast<T>(std::move(asset));
  }

  // Drops one reference; the key is released when none is left. Keys not loaded are ignored.
  static void ReleaseAsset(const engine::AssetKey& key);
  // Releases the key whatever its count.
  static void ForceReleaseAsset(const engine::AssetKey& key);
  // Force-releases every key filed under `group`, in filing order (those keys leave their other groups too).
  static void ForceReleaseGroup(AssetGroup group);

  // What the tables hold, for diagnostics and tests.
  static bool IsLoaded(const engine::AssetKey& key);
  // The asset of a load that has finished, or null (not loaded, still loading, failed).
  static std::shared_ptr<engine::Asset> LoadedAsset(const engine::AssetKey& key);
  static std::int32_t ReferenceCount(const engine::AssetKey& key);  // 0 when not loaded
  static std::vector<engine::AssetKey> KeysInGroup(AssetGroup group);
  static bool HasGroup(AssetGroup group);
  static std::size_t LoadedCount();

 private:
  // How one caller's wait on a load ended.
  struct WaitOutcome {
    std::shared_ptr<engine::Asset> asset;
    std::exception_ptr failure;
    bool onlyThisCaller = false;  // the caller itself cancelled: the load stands, its reference goes back
  };

  static engine::Task<WaitOutcome> WaitForLoad(engine::AssetKey key, engine::AssetLoadHandle load,
                                               engine::CancellationToken cancellationToken);
  static engine::Task<std::shared_ptr<engine::Asset>> LoadAssetCore(engine::AssetKey key, AssetGroup group,
                                                                    engine::CancellationToken cancellationToken,
                                                                    std::optional<engine::AssetType> type);
  static engine::Task<std::shared_ptr<engine::Asset>> AwaitNewLoad(engine::AssetKey key, engine::AssetLoadHandle load,
                                                                   engine::CancellationToken cancellationToken);
  static engine::Task<std::shared_ptr<engine::Asset>> AwaitJoinedLoad(engine::AssetKey key,
                                                                      engine::AssetLoadHandle joined,
                                                                      engine::CancellationToken cancellationToken,
                                                                      std::optional<engine::AssetType> type);
  static void ReleaseAssetInternal(const engine::AssetKey& key);
  static void AssignToGroup(const engine::AssetKey& key, AssetGroup group);
  static void RemoveFromGroup(const engine::AssetKey& key);

  // One caller's reference goes back, if the key still stands for the load that caller took it on.
  static void GiveBackReference(const engine::AssetKey& key, const engine::AssetLoadHandle& load);
  // Takes a failed load out of the tables, if the key still stands for it; true if it did.
  static bool UndoFailedLoad(const engine::AssetKey& key, const engine::AssetLoadHandle& load);
  static void LogLoadFailure(const engine::AssetKey& key, std::exception_ptr failure);

  // The current engine's tables.
  struct LoaderTables;
  static LoaderTables& Tables();
};

}  // namespace quelmar

/*
 * Shares catalogue loads between callers through three tables: handles by key, reference counts by
 * key, and keys by group. A load request checks its input and updates the tables inside the call,
 * then hands over to one of two coroutines, one for the caller that starts a load and one for a
 * caller that joins it. Both wait through the same helper and settle the tables if the wait fails;
 * a successful caller keeps its reference until it releases it. Removal of a key ends in one
 * routine that clears all three tables. After a wait a key may stand for a newer load, so handles
 * are compared before anything is undone.
 */
#include "app/assets/AddressableLoader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetErrors.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/loop/Engine.h"
#include "engine/tasks/Task.h"

namespace quelmar {

// A key has a handle exactly when it has a count: LoadAssetCore writes both together and
// ReleaseAssetInternal erases both together. A key may be filed under several groups, or under
// none if it was only loaded with AssetGroup::None.
struct AddressableLoader::LoaderTables {
  std::map<engine::AssetKey, engine::AssetLoadHandle> s_LoadedAssets;
  std::map<engine::AssetKey, std::int32_t> s_AssetReferenceCounts;
  std::map<AssetGroup, std::vector<engine::AssetKey>> s_AssetGroups;
};

AddressableLoader::LoaderTables& AddressableLoader::Tables() {
  return engine::Engine::Current().Subsystem<LoaderTables>();
}

namespace {

struct FailureText {
  std::string message;
  std::string trace;
};

// C++ errors carry no stack trace; the error's type is the nearest thing to tell where it came from.
FailureText Describe(std::exception_ptr failure) {
  // An exception_ptr cannot be read directly, so it is rethrown and caught. typeid on the caught
  // reference gives the dynamic type, so a derived error is named as itself; anything outside
  // std::exception gets the fixed text.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return {error.what(), engine::ReadableTypeName(typeid(error))};
  } catch (...) {
    return {"unknown error", "unknown"};
  }
}

// Gives a load that ended with neither asset nor error a failure of its own, so callers get an
// exception instead of a null asset.
std::exception_ptr NoResultFailure(const engine::AssetKey& key) {
  return std::make_exception_ptr(std::runtime_error("LoadAssetAsync thất bại với key " + key.ToString() +
                                                    " mà không có OperationException cụ thể."));
}

}  // namespace

engine::Task<std::shared_ptr<engine::Asset>> AddressableLoader::LoadAssetCore(
    engine::AssetKey key, AssetGroup group, engine::CancellationToken cancellationToken,
    std::optional<engine::AssetType> type) {
  // Not a coroutine itself: the checks and the table changes happen inside the call, and only the waits
  // are left to the coroutines below. Throwing here fails the caller's task at once.
  if (key.IsEmpty()) throw engine::ArgumentError("Value cannot be null. (Parameter 'key')", "key");
  // Null comes back before any table is touched: this caller holds no reference and has nothing to
  // release.
  if (cancellationToken.IsCancellationRequested()) return engine::FromResult<std::shared_ptr<engine::Asset>>(nullptr);

  auto found = Tables().s_LoadedAssets.find(key);
  if (found != Tables().s_LoadedAssets.end()) {
    // Join the load started earlier, finished or not.
    engine::AssetLoadHandle joined = found->second;
    // Counted before the wait, so another caller releasing its reference meanwhile cannot bring
    // the count to zero under this one.
    Tables().s_AssetReferenceCounts[key] += 1;
    AssignToGroup(key, group);
    return AwaitJoinedLoad(std::move(key), std::move(joined), std::move(cancellationToken), type);
  }

  // A new load. The entry and its count are stored before the first wait, so a caller arriving meanwhile
  // joins this load instead of starting another.
  engine::AssetLoadHandle load = key.Reference() != nullptr ? key.Reference()->LoadAsync(type)
                                                            : engine::AssetCatalogue::Current().LoadAsync(key, type);
  // The handle is obtained first, so if LoadAsync throws, the tables have not changed.
  Tables().s_LoadedAssets[key] = load;
  Tables().s_AssetReferenceCounts[key] = 1;
  AssignToGroup(key, group);
  return AwaitNewLoad(std::move(key), std::move(load), std::move(cancellationToken));
}

// Turns every way a wait can end into a value. Afterwards exactly one of asset and failure is set,
// which lets the callers use the asset without a null check once they have ruled out a failure.
engine::Task<AddressableLoader::WaitOutcome> AddressableLoader::WaitForLoad(
    engine::AssetKey key, engine::AssetLoadHandle load, engine::CancellationToken cancellationToken) {
  WaitOutcome outcome;
  try {
    outcome.asset = co_await load.WaitAsync(cancellationToken);
  } catch (const engine::OperationCanceledError&) {
    outcome.failure = std::current_exception();
    // The cancellation may come from this caller's token or from the load itself. Only a cancelled
    // token makes it this caller's affair; otherwise it counts as a failed load for everyone
    // sharing it.
    outcome.onlyThisCaller = cancellationToken.IsCancellationRequested();
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  if (!outcome.failure && !outcome.asset) outcome.failure = NoResultFailure(key);
  co_return outcome;
}

engine::Task<std::shared_ptr<engine::Asset>> AddressableLoader::AwaitNewLoad(
    engine::AssetKey key, engine::AssetLoadHandle load, engine::CancellationToken cancellationToken) {
  WaitOutcome outcome = co_await WaitForLoad(key, load, cancellationToken);
  if (outcome.failure) {
    LogLoadFailure(key, outcome.failure);
    // A cancelled caller gives back its own reference only: callers that joined meanwhile keep the load.
    if (outcome.onlyThisCaller) {
      // With two callers on the key the count is 2; one cancels, it falls to 1 and the load stays.
      // A lone caller takes it from 1 to 0 and the load is released.
      GiveBackReference(key, load);
    } else {
      UndoFailedLoad(key, load);
    }
    std::rethrow_exception(outcome.failure);
  }
  co_return outcome.asset;
}

engine::Task<std::shared_ptr<engine::Asset>> AddressableLoader::AwaitJoinedLoad(
    engine::AssetKey key, engine::AssetLoadHandle joined, engine::CancellationToken cancellationToken,
    std::optional<engine::AssetType> type) {
  WaitOutcome outcome = co_await WaitForLoad(key, joined, cancellationToken);
  // The load ran with the type its first caller asked for, so a joining caller has to check the
  // result against its own.
  if (!outcome.failure && type && outcome.asset->Type() != *type) {
    outcome.failure =
        std::make_exception_ptr(engine::AssetTypeError("The asset at '" + key.ToString() + "' is of type " +
                                                       std::string(engine::AssetTypeName(outcome.asset->Type())) +
                                                       ", not " + std::string(engine::AssetTypeName(*type)) + "."));
    // A type mismatch concerns this caller alone: its reference goes back and the asset stays for
    // the others.
    outcome.onlyThisCaller = true;
  }
  if (outcome.failure) {
    if (outcome.onlyThisCaller) {
      GiveBackReference(key, joined);
    } else if (UndoFailedLoad(key, joined)) {
      // The caller that started the load has gone; the failure is logged by whoever undoes it.
      LogLoadFailure(key, outcome.failure);
    }
    std::rethrow_exception(outcome.failure);
  }
  co_return outcome.asset;
}

void AddressableLoader::ReleaseAsset(const engine::AssetKey& key) {
  if (key.IsEmpty()) {
    engine::EngineLog::Warning("ReleaseAsset: Key không được null.");
    return;
  }
  auto count = Tables().s_AssetReferenceCounts.find(key);
  // Looking up with find and count avoids creating an entry for an unknown key, which operator[]
  // would do.
  if (Tables().s_LoadedAssets.count(key) == 0 || count == Tables().s_AssetReferenceCounts.end()) return;
  count->second -= 1;
  if (count->second <= 0) ReleaseAssetInternal(key);
}

void AddressableLoader::ForceReleaseAsset(const engine::AssetKey& key) {
  if (key.IsEmpty()) {
    engine::EngineLog::Warning("ForceReleaseAsset: Key không được null.");
    return;
  }
  if (Tables().s_LoadedAssets.count(key) == 0) {
    engine::EngineLog::Warning("ForceReleaseAsset: Asset với key '" + key.ToString() +
                               "' không có trong danh sách load.");
    return;
  }
  const std::int32_t count = ReferenceCount(key);
  if (count > 0) {
    engine::EngineLog::Warning("⚠️ Force releasing asset '" + key.ToString() + "' với reference count = " +
                               std::to_string(count) + ". Đảm bảo không còn tham chiếu nào đến asset này!");
  }
  // Drops the entry whatever the count. A caller still waiting on this load will later find no
  // matching handle and leave the tables alone.
  ReleaseAssetInternal(key);
}

void AddressableLoader::ForceReleaseGroup(AssetGroup group) {
  if (group == AssetGroup::None) {
    engine::EngineLog::Warning("ForceReleaseGroup: Không thể force release nhóm None.");
    return;
  }
  auto found = Tables().s_AssetGroups.find(group);
  if (found == Tables().s_AssetGroups.end() || found->second.empty()) {
    engine::EngineLog::Warning("ForceReleaseGroup: Nhóm '" + AssetGroupName(group) + "' không tồn tại hoặc đã rỗng.");
    return;
  }
  // A copy: each release takes its key out of the group being walked.
  const std::vector<engine::AssetKey> keys = found->second;
  engine::EngineLog::Warning("⚠️ Force releasing " + std::to_string(keys.size()) + " asset(s) trong nhóm '" +
                             AssetGroupName(group) + "'.");
  for (const auto& key : keys) ForceReleaseAsset(key);
}

void AddressableLoader::ReleaseAssetInternal(const engine::AssetKey& key) {
  if (auto found = Tables().s_LoadedAssets.find(key); found != Tables().s_LoadedAssets.end()) {
    // The handle lives in the table entry, so it is released before the entry is erased. An
    // invalid handle skips the catalogue, but its entry still goes.
    if (found->second.IsValid()) engine::AssetCatalogue::Current().Release(found->second);
    Tables().s_LoadedAssets.erase(found);
  }
  Tables().s_AssetReferenceCounts.erase(key);
  RemoveFromGroup(key);
}

void AddressableLoader::AssignToGroup(const engine::AssetKey& key, AssetGroup group) {
  if (group == AssetGroup::None) return;
  auto& keys = Tables().s_AssetGroups[group];
  // A key is filed once per group however often it is loaded, so a group release visits it once.
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void AddressableLoader::RemoveFromGroup(const engine::AssetKey& key) {
  for (auto it = Tables().s_AssetGroups.begin(); it != Tables().s_AssetGroups.end();) {
    auto& keys = it->second;
    const auto before = keys.size();
    std::erase(keys, key);
    // A group that loses its last key is erased, so HasGroup turns false. Erasing yields the next
    // iterator, which is why only the other branch advances.
    if (keys.empty() && before != 0) {
      it = Tables().s_AssetGroups.erase(it);
    } else {
      ++it;
    }
  }
}

void AddressableLoader::GiveBackReference(const engine::AssetKey& key, const engine::AssetLoadHandle& load) {
  auto found = Tables().s_LoadedAssets.find(key);
  // If the key was force-released and loaded again during the wait, the handles differ, and the
  // newer load must not lose a reference that was never taken on it.
  if (found == Tables().s_LoadedAssets.end() || !(found->second == load)) return;
  ReleaseAsset(key);
}

bool AddressableLoader::UndoFailedLoad(const engine::AssetKey& key, const engine::AssetLoadHandle& load) {
  auto found = Tables().s_LoadedAssets.find(key);
  // Several callers may see the same failure. The first to get here removes the entry, whatever
  // its count; later ones find it gone, or replaced by a newer load, and get false.
  if (found == Tables().s_LoadedAssets.end() || !(found->second == load)) return false;
  ReleaseAssetInternal(key);
  return true;
}

void AddressableLoader::LogLoadFailure(const engine::AssetKey& key, std::exception_ptr failure) {
  const auto text = Describe(failure);
  engine::EngineLog::Error("Lỗi load asset với key '" + key.ToString() + "': " + text.message +
                           "\nStackTrace: " + text.trace);
}

bool AddressableLoader::IsLoaded(const engine::AssetKey& key) { return Tables().s_LoadedAssets.count(key) != 0; }

std::shared_ptr<engine::Asset> AddressableLoader::LoadedAsset(const engine::AssetKey& key) {
  auto& loaded = Tables().s_LoadedAssets;
  auto found = loaded.find(key);
  // The result is read only from a finished load, so a key still loading gives null even though
  // IsLoaded is already true for it.
  if (found == loaded.end() || !found->second.IsDone()) return nullptr;
  return found->second.Result();
}

std::int32_t AddressableLoader::ReferenceCount(const engine::AssetKey& key) {
  auto found = Tables().s_AssetReferenceCounts.find(key);
  return found == Tables().s_AssetReferenceCounts.end() ? 0 : found->second;
}

std::vector<engine::AssetKey> AddressableLoader::KeysInGroup(AssetGroup group) {
  auto found = Tables().s_AssetGroups.find(group);
  // Returns a copy, so releasing keys while walking the result does not disturb the walk.
  return found == Tables().s_AssetGroups.end() ? std::vector<engine::AssetKey>{} : found->second;
}

bool AddressableLoader::HasGroup(AssetGroup group) { return Tables().s_AssetGroups.count(group) != 0; }

std::size_t AddressableLoader::LoadedCount() { return Tables().s_LoadedAssets.size(); }

}  // namespace quelmar

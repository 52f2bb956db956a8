#pragma once
// The asset catalogue: every loadable thing by its exact address ("Views/GunGameView" and
// "Views/WelcomeView.prefab" are different keys). File entries come from the manifests of asset folders
// (AssetManifest.h tells the format); templates of scene objects are registered in code by content/.
//
// Addresses are looked up in the catalogue only and never turned into paths, so no address, however it is
// written, reads a file the manifest did not list; listed files were checked to lie inside their folder.
//
// Loads and instantiations complete on a later frame (one frame by default), never inside the call, and
// need a running engine. The process has one current catalogue, which the app fills at start-up; tests
// make their own (CatalogueFolder builds a folder and opens a catalogue on it).

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/AssetLoadHandle.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/InstantiationHandle.h"
#include "engine/assets/SceneTemplate.h"

namespace engine {

class SceneObject;

namespace detail {
struct CatalogueEntry;
}

class AssetCatalogue {
 public:
  static constexpr std::string_view MANIFEST_FILE_NAME = "catalogue.json";

  AssetCatalogue();
  AssetCatalogue(const AssetCatalogue&) = delete;
  AssetCatalogue& operator=(const AssetCatalogue&) = delete;
  ~AssetCatalogue();

  // The current engine's catalogue (an empty one until the app or a test sets one).
  static AssetCatalogue& Current();
  static std::shared_ptr<AssetCatalogue> CurrentShared();
  // Replaces the current catalogue; null puts a fresh empty one in its place. Loads already running keep
  // what they found.
  static void SetCurrent(std::shared_ptr<AssetCatalogue> catalogue);

  // Adds the entries of `assetFolder`'s manifest. Problems (a bad entry, an address already in the
  // catalogue) are written to the engine log, entry by entry, and listed in the report; the good entries
  // are added all the same.
  ManifestReport LoadManifest(const std::filesystem::path& assetFolder);

  // Registers a template under `address`; the instances' root is named `name` (by default the address's
  // last part without ".prefab"). An address already taken is refused with an error line: false.
  bool RegisterTemplate(std::string address, SceneTemplate::Builder builder,
                        TemplateActivation activation = TemplateActivation::Active, std::string name = {});

  bool Contains(std::string_view address) const;
  std::optional<AssetType> TypeOf(std::string_view address) const;
  std::vector<std::string> Addresses() const;

  // Starts a load. A missing address, or an entry of another type than `expectedType`, fails the load
  // (AssetNotFoundError, AssetTypeError) on its completion frame like any other failure.
  AssetLoadHandle LoadAsync(const AssetKey& key, std::optional<AssetType> expectedType = std::nullopt);
  template <typename T>
  AssetLoadHandle LoadAsync(const AssetKey& key) {
    return LoadAsync(key, AssetTypeOf<T>());
  }
  // Starts making a new object from the template at `key` under `parent` (a root of the active scene when
  // null). A parent destroyed before then fails the instantiation instead of leaving the object elsewhere.
  InstantiationHandle InstantiateAsync(const AssetKey& key, SceneObject* parent = nullptr);

  void Release(AssetLoadHandle& handle) { handle.Release(); }
  void Release(InstantiationHandle& handle) { handle.Release(); }
  // Assets are freed as soon as their last handle is released; nothing lingers to be swept up. Kept so
  // callers can say where they expect memory to be given back.
  void UnloadUnusedAssets() {}

  // How many frames after the call a load completes (at least 1). Tests stretch it to make loads overlap.
  void SetLoadLatencyFrames(int frames) { _latencyFrames = frames < 1 ? 1 : frames; }
  int LoadLatencyFrames() const { return _latencyFrames; }
  std::size_t LoadsStarted() const { return _counters->loadsStarted; }
  // Loads started and not yet released.
  std::size_t LiveLoads() const { return _counters->liveLoads; }

 private:
  std::map<std::string, std::shared_ptr<const detail::CatalogueEntry>, std::less<>> _entries;
  std::shared_ptr<detail::CatalogueCounters> _counters;
  int _latencyFrames = 1;
};

}  // namespace engine

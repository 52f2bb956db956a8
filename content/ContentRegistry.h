#pragma once
// Everything content gives the app at start-up, in one call: the launch scene, the asset folder's
// manifest, the view templates, the popups and the translations. The runner calls it before loading the
// launch scene; tests call it with a catalogue of their own.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/AppContent.h"
#include "engine/assets/AssetManifest.h"

namespace engine {
class AssetCatalogue;
class Engine;
class PopupDatabase;
}  // namespace engine

namespace content {

struct ContentOptions {
  // The generated asset folder; empty: DefaultAssetFolder().
  std::filesystem::path assetFolder;
  // Installs the translations with the user's language choice kept in the app's preferences (configure
  // the storage first); off, the table is only loaded.
  bool rememberLanguage = true;
};

struct ContentReport {
  engine::ManifestReport manifest;
  bool translationsLoaded = false;
  // Template addresses the catalogue already had (registered by an earlier call).
  std::vector<std::string> refusedTemplates;

  bool Clean() const { return manifest.Clean() && translationsLoaded && refusedTemplates.empty(); }
};

// Names an asset folder to use instead of the one the build generated.
inline constexpr std::string_view ASSET_DIR_VARIABLE = "QUELMAR_ASSET_DIR";

// $QUELMAR_ASSET_DIR when set, else the folder the build generated (when the build says where), else
// empty.
std::filesystem::path DefaultAssetFolder();

// Loads the manifest into `catalogue`, registers the view templates in it and the popups in `popups`, and
// loads the translations. A missing folder or manifest is reported and the rest is registered all the same.
ContentReport RegisterAll(engine::AssetCatalogue& catalogue, engine::PopupDatabase& popups,
                          const ContentOptions& options = {});
// The same with the process-wide catalogue and popup database, and the launch scene registered in
// `engine`'s scenes.
ContentReport RegisterAll(engine::Engine& engine, const ContentOptions& options = {});

// The content as a runner starts the app with it: RegisterAll(engine) with the default options, the
// remote-configuration defaults and the launch scene.
quelmar::AppContent ForApp();

}  // namespace content

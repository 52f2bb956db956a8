/*
 * Gathers everything the app needs at start-up into one pass: it picks the asset folder, loads its
 * manifest, then registers templates, popups and translations, noting problems in a ContentReport
 * instead of stopping. The overload taking an Engine registers the launch scene first and hands
 * over to the other one with the process-wide catalogue and popup database. ForApp only wraps that
 * overload in a callback, so nothing is registered until the callback runs.
 */
#include "content/ContentRegistry.h"

#include <cstdlib>
#include <utility>

#include "content/config/RemoteConfigDefaults.h"
#include "content/items/GunTemplates.h"
#include "content/localization/Translations.h"
#include "content/popups/BackgroundPopupTemplate.h"
#include "content/popups/BombExplosionPopupTemplate.h"
#include "content/popups/BrokenScreenTemplates.h"
#include "content/popups/LaunchPopups.h"
#include "content/popups/SettingPopupTemplate.h"
#include "content/scenes/LaunchScene.h"
#include "content/views/BombGameViewTemplate.h"
#include "content/views/GunGameViewTemplate.h"
#include "content/views/HairClipperGameViewTemplate.h"
#include "content/views/LaunchViews.h"
#include "content/views/PreviewSelectItemViewTemplate.h"
#include "content/views/SelectModeViewTemplate.h"
#include "content/views/TaserTemplates.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PopupDatabase.h"

namespace content {

std::filesystem::path DefaultAssetFolder() {
  // getenv needs a null-terminated string, which a string_view does not promise, hence the copy. A
  // variable set to nothing counts as unset and falls through to the build's folder.
  if (const char* folder = std::getenv(std::string(ASSET_DIR_VARIABLE).c_str()); folder != nullptr && *folder != '\0') {
    return folder;
  }
#ifdef QUELMAR_ASSET_DIR
  return QUELMAR_ASSET_DIR;
#else
  return {};
#endif
}

ContentReport RegisterAll(engine::AssetCatalogue& catalogue, engine::PopupDatabase& popups,
                          const ContentOptions& options) {
  ContentReport report;
  const std::filesystem::path folder = options.assetFolder.empty() ? DefaultAssetFolder() : options.assetFolder;
  // LoadManifest is skipped without a folder, so the error it would have reported is filled in
  // here, and registration carries on below.
  if (folder.empty()) {
    report.manifest.error = "no asset folder: set " + std::string(ASSET_DIR_VARIABLE);
    engine::EngineLog::Error("[Content] No asset folder is known; pictures, sounds and fonts are missing");
  } else {
    report.manifest = catalogue.LoadManifest(folder);
  }

  // The loop variable is a non-const reference so that each refused address can be moved into the
  // report.
  for (std::string& address : RegisterLaunchViews(catalogue)) report.refusedTemplates.push_back(std::move(address));
  for (std::string& address : RegisterSelectModeView(catalogue)) report.refusedTemplates.push_back(std::move(address));
  for (std::string& address : RegisterPreviewSelectItemView(catalogue)) {
    report.refusedTemplates.push_back(std::move(address));
  }
  for (std::string& address : RegisterHairClipperGameView(catalogue))
    report.refusedTemplates.push_back(std::move(address));
  for (std::string& address : RegisterGunGameView(catalogue)) report.refusedTemplates.push_back(std::move(address));
  for (std::string& address : RegisterGunTemplates(catalogue)) report.refusedTemplates.push_back(std::move(address));
  for (std::string& address : RegisterTaserTemplates(catalogue)) report.refusedTemplates.push_back(std::move(address));
  for (std::string& address : RegisterBombGameView(catalogue)) report.refusedTemplates.push_back(std::move(address));
  // The popup calls add nothing to the report; refusedTemplates covers the view and gun templates
  // above.
  RegisterLaunchPopups(popups);
  RegisterBombExplosionPopup(popups);
  RegisterBackgroundPopup(popups);
  RegisterSettingPopup(popups);
  RegisterBrokenScreenPopup(popups);

  report.translationsLoaded = options.rememberLanguage ? Translations::Install() : Translations::Load();
  return report;
}

ContentReport RegisterAll(engine::Engine& engine, const ContentOptions& options) {
  // This only makes the scene known; loading it is left to the runner, after registration.
  RegisterLaunchScene(engine.Scenes());
  return RegisterAll(engine::AssetCatalogue::Current(), engine::PopupDatabase::Instance(), options);
}

quelmar::AppContent ForApp() {
  quelmar::AppContent content;
  // The ContentReport is dropped here, so a caller that wants to inspect it has to call
  // RegisterAll itself.
  content.registerAll = [](engine::Engine& engine) { RegisterAll(engine); };
  content.remoteConfigDefaultsPath = RemoteConfigDefaultsPath();
  content.launchScene = std::string(LAUNCH_SCENE_NAME);
  return content;
}

}  // namespace content

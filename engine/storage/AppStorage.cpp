/*
 * Opens one data directory at a time and builds the preferences store and the save-file library on
 * it. The constructor and OpenIn both end in Open, which prepares the directory first because the
 * preferences store reads its file as soon as it is constructed.
 */
#include "engine/storage/AppStorage.h"

#include <unistd.h>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

AppStorage::AppStorage(Engine& engine) {
  if (!engine.DataDirectory().empty()) {
    Open(engine.DataDirectory());
    return;
  }
  // The process id in the name keeps two programs running at once out of each other's fallback
  // directory.
  auto fallback = std::filesystem::temp_directory_path() / ("quelmar-data-" + std::to_string(::getpid()));
  EngineLog::Warning("No data directory was chosen; using " + fallback.string());
  Open(fallback);
}

AppStorage& AppStorage::OpenIn(Engine& engine, const std::filesystem::path& dataDirectory) {
  if (AppStorage* storage = engine.TrySubsystem<AppStorage>()) {
    storage->Open(dataDirectory);
    return *storage;
  }
  return engine.Subsystems().Emplace<AppStorage>(dataDirectory);
}

AppStorage& AppStorage::Current() { return Engine::Current().Subsystem<AppStorage>(); }

void AppStorage::Open(const std::filesystem::path& dataDirectory) {
  std::error_code error;
  std::filesystem::create_directories(dataDirectory, error);
  // A failure is logged but does not stop the opening, so both stores exist afterwards and the
  // accessors can dereference them.
  if (error) EngineLog::Error("Cannot create the data directory " + dataDirectory.string() + ": " + error.message());
  _directory = dataDirectory;
  // Saves cut short by a crash or a kill leave their temp files; a minute is far longer than any save.
  const std::vector<std::string> stale = AtomicFile::RemoveStaleTempFiles(dataDirectory, STALE_TEMP_FILE_AGE);
  if (!stale.empty()) {
    EngineLog::Info("Removed " + std::to_string(stale.size()) + " temp files that interrupted saves left in " +
                    dataDirectory.string() + " (the first: " + stale.front() + ")");
  }
  // Replacing the stores destroys the previous ones, so references taken from GetPreferences or
  // GetSaveFiles before a second Open dangle.
  _preferences = std::make_unique<PreferencesStore>(dataDirectory / "preferences.json");
  _saveFiles = std::make_unique<SaveFileLibrary>(dataDirectory);
}

}  // namespace engine

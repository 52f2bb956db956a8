/*
 * Owns the process-wide preferences store and save-file library, both rooted in one data
 * directory. Configure builds them as a pair, and the accessors hand out references into that
 * shared state. Each accessor runs EnsureConfigured first, so a use before Configure sets up a
 * fallback directory named after the process id.
 */
#include "engine/storage/AppStorage.h"

#include <unistd.h>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

struct State {
  std::filesystem::path directory;
  std::unique_ptr<PreferencesStore> preferences;
  std::unique_ptr<SaveFileLibrary> saveFiles;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

// A second call destroys the earlier stores, so references taken from Preferences() or SaveFiles()
// before it must not be used afterwards.
void AppStorage::Configure(const std::filesystem::path& dataDirectory) {
  auto& state = GetState();
  std::error_code error;
  std::filesystem::create_directories(dataDirectory, error);
  // A failure is only logged: the stores are still built, and PreferencesStore::Save tries to
  // create the directory again.
  if (error) EngineLog::Error("Cannot create the data directory " + dataDirectory.string() + ": " + error.message());
  state.directory = dataDirectory;
  // Saves cut short by a crash or a kill leave their temp files; a minute is far longer than any save.
  const std::vector<std::string> stale = AtomicFile::RemoveStaleTempFiles(dataDirectory, STALE_TEMP_FILE_AGE);
  if (!stale.empty()) {
    EngineLog::Info("Removed " + std::to_string(stale.size()) + " temp files that interrupted saves left in " +
                    dataDirectory.string() + " (the first: " + stale.front() + ")");
  }
  state.preferences = std::make_unique<PreferencesStore>(dataDirectory / "preferences.json");
  state.saveFiles = std::make_unique<SaveFileLibrary>(dataDirectory);
}

bool AppStorage::IsConfigured() { return GetState().preferences != nullptr; }

const std::filesystem::path& AppStorage::DataDirectory() {
  EnsureConfigured();
  return GetState().directory;
}

void AppStorage::EnsureConfigured() {
  if (IsConfigured()) return;
  auto fallback = std::filesystem::temp_directory_path() / ("quelmar-data-" + std::to_string(::getpid()));
  EngineLog::Warning("No data directory was chosen; using " + fallback.string());
  Configure(fallback);
}

PreferencesStore& AppStorage::Preferences() {
  EnsureConfigured();
  return *GetState().preferences;
}

SaveFileLibrary& AppStorage::SaveFiles() {
  EnsureConfigured();
  return *GetState().saveFiles;
}

}  // namespace engine

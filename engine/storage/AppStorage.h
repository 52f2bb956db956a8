#pragma once
// Where an engine's app keeps its preferences and save files: one data directory, the engine's
// (EngineOptions::dataDirectory, set by the program from --data-dir or the user's data directory). Tests
// open a fresh temporary directory on their engine's storage.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/storage/PreferencesStore.h"
#include "engine/storage/SaveFileLibrary.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"

namespace engine {

class Engine;

class AppStorage {
 public:
  // Temp files of other processes' interrupted saves older than this are removed when a directory is opened.
  static constexpr std::chrono::seconds STALE_TEMP_FILE_AGE{60};

  // Made by the engine on first use: opens the engine's data directory, or, when it has none, a
  // per-process temporary directory, saying so.
  explicit AppStorage(Engine& engine);
  explicit AppStorage(const std::filesystem::path& dataDirectory) { Open(dataDirectory); }
  AppStorage(const AppStorage&) = delete;
  AppStorage& operator=(const AppStorage&) = delete;

  // Opens (creating when missing) the data directory: preferences in "preferences.json", save files
  // beside it, after removing stale temp files there. Replaces the directory opened before.
  void Open(const std::filesystem::path& dataDirectory);
  const std::filesystem::path& Directory() const { return _directory; }
  PreferencesStore& GetPreferences() { return *_preferences; }
  SaveFileLibrary& GetSaveFiles() { return *_saveFiles; }

  // Opens `dataDirectory` as `engine`'s storage, making the storage now when it was not made yet (so no
  // temporary directory is opened first).
  static AppStorage& OpenIn(Engine& engine, const std::filesystem::path& dataDirectory);

  // The current engine's storage, and its parts.
  static AppStorage& Current();
  static const std::filesystem::path& DataDirectory() { return Current().Directory(); }
  static PreferencesStore& Preferences() { return Current().GetPreferences(); }
  static SaveFileLibrary& SaveFiles() { return Current().GetSaveFiles(); }

  // The save-file library's asynchronous face: a load completes on the next frame with the record or
  // nothing (absent, or set aside as unreadable); a save writes the whole record at once and is meant
  // to be started and not awaited.
  template <typename T>
  static Task<std::optional<T>> LoadAsync(std::string name) {
    auto record = SaveFiles().LoadAs<T>(name);
    co_await NextFrame();
    co_return record;
  }
  template <typename T>
  static bool SaveAsync(std::string_view name, const T& record) {
    return SaveFiles().SaveAs(name, record);
  }

 private:
  std::filesystem::path _directory;
  std::unique_ptr<PreferencesStore> _preferences;
  std::unique_ptr<SaveFileLibrary> _saveFiles;
};

}  // namespace engine

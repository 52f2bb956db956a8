#pragma once
// Where the running app keeps its preferences and save files: one data directory, chosen at start
// (--data-dir, or the user's data directory). Tests point it at a fresh temporary directory.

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

class AppStorage {
 public:
  // Temp files of other processes' interrupted saves older than this are removed by Configure.
  static constexpr std::chrono::seconds STALE_TEMP_FILE_AGE{60};

  // Opens (creating when missing) the data directory: preferences in "preferences.json", save files
  // beside it, after removing stale temp files there. Replaces any earlier configuration.
  static void Configure(const std::filesystem::path& dataDirectory);
  static bool IsConfigured();
  static const std::filesystem::path& DataDirectory();

  // Both need Configure first; without it they use a per-process temporary directory and say so once.
  static PreferencesStore& Preferences();
  static SaveFileLibrary& SaveFiles();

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
  static void EnsureConfigured();
};

}  // namespace engine

#pragma once
// Saved game records: one JSON file per record name in a data directory.
//
// Every record is written whole through a temp file and a rename, so a crash mid-save leaves the old
// record or the new one. A record that cannot be used (unreadable, empty, truncated, not JSON, or of the
// wrong shape for LoadAs) loads as absent with one warning, and is first renamed to "<name>.corrupt" so
// the fresh record the caller saves next does not overwrite it unread.
//
// Names are plain file names ("slot1.json"); anything that could reach outside the directory is refused
// with a logged error. No call throws: callers start saves without waiting on them.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

class SaveFileLibrary {
 public:
  // Creates directory if it is missing (a failure is logged; saves then fail).
  explicit SaveFileLibrary(std::filesystem::path directory);

  bool Exists(std::string_view name) const;
  // Absent when there is no such record, or it cannot be used (see above).
  std::optional<nlohmann::json> Load(std::string_view name) const;
  // False, with a logged error, when the name is refused or the write fails.
  bool Save(std::string_view name, const nlohmann::json& record) const;
  // True when a record was removed.
  bool Delete(std::string_view name) const;

  // Load, then from_json into T; a record that does not convert is of the wrong shape.
  template <class T>
  std::optional<T> LoadAs(std::string_view name) const {
    std::optional<nlohmann::json> record = Load(name);
    if (!record) return std::nullopt;
    try {
      return record->get<T>();
    } catch (const std::exception& e) {
      SetAside(name, "has the wrong shape for " + TypeName<T>() + " (" + e.what() + ")");
      return std::nullopt;
    }
  }

  // to_json from T, then Save.
  template <class T>
  bool SaveAs(std::string_view name, const T& value) const {
    nlohmann::json record;
    try {
      record = value;
    } catch (const std::exception& e) {
      EngineLog::Error("SaveFileLibrary: could not convert " + TypeName<T>() + " for \"" + std::string(name) +
                       "\": " + e.what());
      return false;
    }
    return Save(name, record);
  }

  const std::filesystem::path& Directory() const noexcept { return _directory; }

  // The record a file's bytes hold, as Load reads it, or nothing with the reason it cannot be used; no
  // file is touched. ParseRecordAs converts it as LoadAs does.
  static std::optional<nlohmann::json> ParseRecord(std::string_view contents, std::string& reason);
  template <class T>
  static std::optional<T> ParseRecordAs(std::string_view contents, std::string& reason) {
    std::optional<nlohmann::json> record = ParseRecord(contents, reason);
    if (!record) return std::nullopt;
    try {
      return record->get<T>();
    } catch (const std::exception& e) {
      reason = "has the wrong shape for " + TypeName<T>() + " (" + e.what() + ")";
      return std::nullopt;
    }
  }
  // The bytes Save writes for `record`; throws for text that is not valid UTF-8.
  static std::string RecordText(const nlohmann::json& record);

  // Why name is refused, or empty when it is a plain file name.
  static std::string NameProblem(std::string_view name);

 private:
  // The record's path, or empty (after logging) when the name is refused.
  std::filesystem::path PathOf(std::string_view name, const char* operation) const;
  // Renames the record to "<name>.corrupt" and logs the one warning about it.
  void SetAside(std::string_view name, const std::string& reason) const;

  std::filesystem::path _directory;
};

}  // namespace engine

#pragma once
// The player's settings: a small key-value store of ints, floats and strings, kept in one JSON file.
//
// File format (written whole by Save, read at construction):
//   {
//     "version": 1,
//     "ints":    { "<key>": <integer within int32>, ... },
//     "floats":  { "<key>": <finite number>, ... },
//     "strings": { "<key>": "<text>", ... }
//   }
// A missing section is empty. Each key is in one section only. A value that breaks this (wrong type, out
// of range, an empty key, a key already in an earlier section) drops that key alone, with a warning that
// names it. A file whose whole shape is wrong (not JSON, no version, a section that is not an object) is
// unreadable: the store starts empty, logs one warning and sets the file aside as "<file>.corrupt..."
// so the next Save does not overwrite it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferencesStore {
 public:
  static constexpr int FORMAT_VERSION = 1;

  // Loads filePath if it exists; a missing file is an empty store.
  explicit PreferencesStore(std::filesystem::path filePath);

  // Getters return defaultValue when the key is missing or holds another type.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Setters replace whatever the key held, of any type. They throw ArgumentError for an empty key, and
  // SetFloat for a value that is not finite (the file format cannot hold it).
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every key to the file atomically, creating its directory if needed. On failure logs an error
  // and returns false; the values in memory are kept.
  bool Save();

  const std::filesystem::path& FilePath() const noexcept { return _filePath; }

  // The file's text as Save writes it.
  std::string Text() const;
  // Takes the values of a file's text as loading does (a bad value drops its key alone, with a warning);
  // the reason the whole text is unreadable, empty when it was read. No file is touched.
  std::string ReadText(std::string_view contents);

 private:
  using Value = std::variant<std::int32_t, float, std::string>;

  void Load();
  void Set(std::string_view key, Value value);

  std::filesystem::path _filePath;
  std::map<std::string, Value, std::less<>> _values;
  // The file's text as last read or written whole; a save of the same text writes (and syncs) nothing.
  std::string _textOnDisk;
};

}  // namespace engine

/*
 * Keeps typed preferences in memory and mirrors them to one JSON file with a section for each
 * type. The constructor loads the file; the setters and deletions then change only the map, and
 * nothing reaches the disk until Save. Loading parses into a fresh map that replaces the current
 * one only when the whole document is acceptable, and a file that fails is moved aside.
 * _textOnDisk links the two directions: it holds the text last read or written, so Save can skip a
 * write that would change nothing.
 */
#include "engine/storage/PreferencesStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// These names are part of the file format. Load treats a missing section as empty, so renaming one
// would silently lose the values saved under the old name.
constexpr const char* INTS = "ints";
constexpr const char* FLOATS = "floats";
constexpr const char* STRINGS = "strings";

template <class T>
const T* Find(const auto& values, std::string_view key) {
  auto found = values.find(key);
  // get_if yields null when the key holds another type, so GetFloat on a key stored by SetInt
  // returns the default and does not convert.
  return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

// Loading drops empty keys, so one accepted by a setter would not survive a restart.
void RequireKey(std::string_view key, const char* operation) {
  if (key.empty()) throw ArgumentError(std::string("PreferencesStore::") + operation + ": the key is empty", "key");
}

// The section of document called name, or null when absent; throws std::runtime_error when not an object.
const Json* Section(const Json& document, const char* name) {
  auto found = document.find(name);
  if (found == document.end()) return nullptr;
  // Thrown inside ReadText's try block, so a section of the wrong kind rejects the whole document,
  // whereas a bad value inside a section costs only itself.
  if (!found->is_object()) throw std::runtime_error(std::string("\"") + name + "\" is not an object");
  return &*found;
}

}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path filePath) : _filePath(std::move(filePath)) { Load(); }

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* value = Find<std::int32_t>(_values, key);
  return value ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* value = Find<float>(_values, key);
  return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = Find<std::string>(_values, key);
  return value ? *value : std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
  RequireKey(key, "SetInt");
  Set(key, value);
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
  RequireKey(key, "SetFloat");
  // JSON has no infinity or NaN. The library would write null, which loading drops, so the value
  // is refused here while the caller can still be told.
  if (!std::isfinite(value)) {
    throw ArgumentError("PreferencesStore::SetFloat: \"" + std::string(key) + "\" is not finite", "value");
  }
  Set(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
  RequireKey(key, "SetString");
  Set(key, std::string(value));
}

// Each key has one value of one type. Setting "volume" as an int and then as a string replaces the
// int, and the next save lists it under the strings only. The key is copied into a string only
// when it is new.
void PreferencesStore::Set(std::string_view key, Value value) {
  auto found = _values.find(key);
  if (found == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
}

bool PreferencesStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PreferencesStore::DeleteKey(std::string_view key) {
  auto found = _values.find(key);
  if (found != _values.end()) _values.erase(found);
}

void PreferencesStore::DeleteAll() { _values.clear(); }

// Equal values always give equal text, because json objects keep their keys sorted. Save relies on
// this when it compares texts.
std::string PreferencesStore::Text() const {
  Json document = Json::object();
  document["version"] = FORMAT_VERSION;
  // The three references stay valid while more sections are added, since the library's default
  // object type is a std::map.
  Json& ints = document[INTS] = Json::object();
  Json& floats = document[FLOATS] = Json::object();
  Json& strings = document[STRINGS] = Json::object();
  for (const auto& [key, value] : _values) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      ints[key] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      // Through double: printed with enough digits that reading it back as float gives the same float.
      floats[key] = static_cast<double>(*f);
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }

  std::string text;
  try {
    // The strict dump throws on text that is not UTF-8, which leads to the second, replacing dump
    // below.
    text = document.dump(2);
  } catch (const Json::type_error&) {
    // Invalid UTF-8 in a key or string: save the rest rather than nothing.
    text = document.dump(2, ' ', false, Json::error_handler_t::replace);
    EngineLog::Warning("PreferencesStore: " + _filePath.string() +
                       ": text that is not valid UTF-8 was saved with replacement characters");
  }
  text += '\n';
  return text;
}

bool PreferencesStore::Save() {
  std::string text = Text();
  // Text always holds at least the version, so an empty _textOnDisk can stand for unknown disk
  // contents and forces a write.
  if (!_textOnDisk.empty() && text == _textOnDisk) return true;
  std::error_code directoryError;
  const std::filesystem::path directory = _filePath.parent_path();
  if (!directory.empty()) std::filesystem::create_directories(directory, directoryError);
  std::string error;
  if (directoryError) {
    error = "cannot create " + directory.string() + ": " + directoryError.message();
  } else if (AtomicFile::Write(_filePath, text, error)) {
    _textOnDisk = std::move(text);
    return true;
  }
  // Forgetting the old text makes the next Save try again, even if the values have by then
  // returned to what was last written.
  _textOnDisk.clear();
  EngineLog::Error("PreferencesStore: could not save " + _filePath.string() + ": " + error);
  return false;
}

// Returns an empty string on success, else a phrase that Load puts after the file's path in its
// warning. On failure _values is untouched.
std::string PreferencesStore::ReadText(std::string_view contents) {
  std::string reason;
  if (contents.empty()) {
    reason = "is empty";
  } else if (!JsonDepthWithin(contents)) {
    reason = "is " + JsonTooDeepText();
  } else {
    try {
      // A number beyond a double would fail the whole document; as null it is one bad value below.
      const Json document = Json::parse(JsonWithOverflowingNumbersAsNull(contents));
      if (!document.is_object()) throw std::runtime_error("the top level is not an object");
      auto version = document.find("version");
      // The type is tested as well as the value, because a float equal to the version would pass
      // the comparison alone.
      if (version == document.end() || !version->is_number_integer() || *version != FORMAT_VERSION) {
        throw std::runtime_error("\"version\" is not " + std::to_string(FORMAT_VERSION));
      }
      // One bad value costs only its own key: the chosen language must not go with a broken volume.
      std::map<std::string, Value, std::less<>> values;
      std::vector<std::string> dropped;
      // Collects a good value, or notes why one was dropped. emplace does not overwrite, so the
      // order of the sections below decides a clash: "volume" in both the ints and the floats
      // keeps the int.
      auto add = [&values, &dropped](const std::string& section, const std::string& key, std::optional<Value> value,
                                     const char* problem) {
        if (key.empty()) {
          dropped.push_back("an empty key in \"" + section + "\"");
        } else if (!value) {
          dropped.push_back("\"" + key + "\" (" + problem + ")");
        } else if (!values.emplace(key, std::move(*value)).second) {
          dropped.push_back("\"" + key + "\" (in more than one section; the first is kept)");
        }
      };
      if (const Json* ints = Section(document, INTS)) {
        for (const auto& [key, value] : ints->items()) {
          std::optional<Value> parsed;
          // The overflow replacement above turns huge numbers into null, so the message for null
          // has to cover both cases.
          const char* problem = value.is_null() ? "not a number, or beyond any number's range" : "not an integer";
          if (value.is_number_integer()) {
            // Signed and unsigned JSON integers both compare correctly against int64 bounds.
            const bool fits =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                    : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            // This text is used only if parsed stays empty. 3000000000 is an integer above the
            // 32-bit maximum of 2147483647 and is dropped as out of range, while 2.5 never gets
            // here and is reported as not an integer.
            problem = "out of range";
            if (fits) parsed = static_cast<std::int32_t>(value.get<std::int64_t>());
          }
          add(INTS, key, std::move(parsed), problem);
        }
      }
      if (const Json* floats = Section(document, FLOATS)) {
        for (const auto& [key, value] : floats->items()) {
          std::optional<Value> parsed;
          const char* problem = value.is_null() ? "not a number, or beyond any number's range" : "not a number";
          if (value.is_number()) {
            // A value such as 1e300 fits a double but turns infinite as a float, so it is dropped.
            // Whole numbers like 5 are accepted in this section.
            const float number = static_cast<float>(value.get<double>());
            problem = "out of range";
            if (std::isfinite(number)) parsed = number;
          }
          add(FLOATS, key, std::move(parsed), problem);
        }
      }
      if (const Json* strings = Section(document, STRINGS)) {
        for (const auto& [key, value] : strings->items()) {
          std::optional<Value> parsed;
          if (value.is_string()) parsed = value.get<std::string>();
          add(STRINGS, key, std::move(parsed), "not a string");
        }
      }
      for (const std::string& what : dropped) {
        EngineLog::Warning("PreferencesStore: " + _filePath.string() + ": dropped " + what +
                           "; the other values are kept");
      }
      // Reached only when nothing has thrown, so a document rejected halfway leaves no partial set
      // of values.
      _values = std::move(values);
      return {};
    } catch (const Json::exception& e) {
      // The library's exceptions derive from std::exception too, so this handler must come first
      // or syntax errors would be reported as a wrong shape.
      reason = std::string("is not valid JSON (") + e.what() + ")";
    } catch (const std::exception& e) {
      reason = std::string("has the wrong shape (") + e.what() + ")";
    }
  }
  return reason;
}

void PreferencesStore::Load() {
  const AtomicFile::ReadResult file = AtomicFile::Read(_filePath);
  // No file is the normal first start: nothing is logged, the store stays empty, and the first
  // Save writes because _textOnDisk is empty.
  if (file.status == AtomicFile::ReadStatus::Missing) return;

  std::string reason;
  if (file.status == AtomicFile::ReadStatus::Failed) {
    reason = "cannot be read (" + file.error + ")";
  } else {
    reason = ReadText(file.contents);
    if (reason.empty()) {
      // Kept exactly as read, so a Save with nothing changed skips the write. If values were
      // dropped or the file was formatted differently, the texts differ and the next Save rewrites
      // it.
      _textOnDisk = file.contents;
      return;
    }
  }

  // Moving the file aside keeps its contents from being replaced by the next Save, which writes to
  // the original path. Load does not throw if the move fails; the warning then gives both reasons.
  std::filesystem::path movedTo;
  std::string moveError;
  const std::string kept = AtomicFile::MoveAside(_filePath, movedTo, moveError)
                               ? "kept as " + movedTo.string()
                               : "could not move it aside (" + moveError + ")";
  EngineLog::Warning("PreferencesStore: " + _filePath.string() + " " + reason + "; starting empty, " + kept);
}

}  // namespace engine

/*
 * Turns a record name into a path inside one directory and reads, writes, checks for or deletes
 * the JSON file there. Exists, Load, Save and Delete first pass the name through PathOf, which
 * answers an empty path for a refused name, and they stop on it. Load hands the file's bytes to
 * ParseRecord and gives an unusable file to SetAside; Save compares RecordText with what is on
 * disk before writing. The directory path is the only state, so calls share nothing in memory.
 */
#include "engine/storage/SaveFileLibrary.h"

#include <system_error>

#include "engine/core/JsonDepth.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

// name as it goes into a log line: quoted, with control characters (a NUL would end the line early)
// written as \xNN.
std::string Quoted(std::string_view name) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xc3 would be negative, pass the < 0x20 test and
    // index HEX below zero.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      text += "\\x";
      // High digit first: 0x1b gives HEX[1] and HEX[11], written as \x1b.
      text += HEX[byte >> 4];
      text += HEX[byte & 0xf];
    } else {
      text += c;
    }
  }
  text += '"';
  return text;
}

}  // namespace

SaveFileLibrary::SaveFileLibrary(std::filesystem::path directory) : _directory(std::move(directory)) {
  std::error_code error;
  std::filesystem::create_directories(_directory, error);
  if (error) EngineLog::Error("SaveFileLibrary: cannot create " + _directory.string() + ": " + error.message());
}

std::string SaveFileLibrary::NameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return "the name is a directory reference";
  const std::filesystem::path path{std::string(name)};
  // The root name matters by itself: on Windows "C:slot1.json" is not absolute, yet joining it
  // with operator/ could discard the directory.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return "the name is absolute";
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return "the name contains a path separator";
  }
  // System calls take the path as a C string, so "a.json" followed by a NUL and more text would
  // reach the file "a.json".
  if (name.find('\0') != std::string_view::npos) return "the name contains a NUL character";
  return {};
}

std::filesystem::path SaveFileLibrary::PathOf(std::string_view name, const char* operation) const {
  const std::string problem = NameProblem(name);
  if (!problem.empty()) {
    EngineLog::Error(std::string("SaveFileLibrary::") + operation + ": refused " + Quoted(name) + ": " + problem);
    return {};
  }
  return _directory / std::string(name);
}

bool SaveFileLibrary::Exists(std::string_view name) const {
  const std::filesystem::path path = PathOf(name, "Exists");
  if (path.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<nlohmann::json> SaveFileLibrary::Load(std::string_view name) const {
  const std::filesystem::path path = PathOf(name, "Load");
  if (path.empty()) return std::nullopt;

  const AtomicFile::ReadResult file = AtomicFile::Read(path);
  // A missing record is an ordinary answer: no warning, and nothing to move aside.
  if (file.status == AtomicFile::ReadStatus::Missing) return std::nullopt;
  if (file.status == AtomicFile::ReadStatus::Failed) {
    SetAside(name, "cannot be read (" + file.error + ")");
    return std::nullopt;
  }
  std::string reason;
  std::optional<nlohmann::json> record = ParseRecord(file.contents, reason);
  if (!record) SetAside(name, reason);
  return record;
}

std::optional<nlohmann::json> SaveFileLibrary::ParseRecord(std::string_view contents, std::string& reason) {
  if (contents.empty()) {
    reason = "is empty";
    return std::nullopt;
  }
  if (!JsonDepthWithin(contents)) {
    reason = JsonTooDeepText();
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(contents);
  } catch (const nlohmann::json::exception& e) {
    // json::exception derives from std::exception, so its handler has to come first; the second
    // one takes failures such as running out of memory.
    reason = std::string("is not valid JSON (") + e.what() + ")";
  } catch (const std::exception& e) {
    reason = std::string("cannot be parsed (") + e.what() + ")";
  }
  return std::nullopt;
}

std::string SaveFileLibrary::RecordText(const nlohmann::json& record) {
  // Object keys are kept sorted, so equal records give equal text, which Save's comparison relies
  // on.
  std::string text = record.dump(2);
  text += '\n';
  return text;
}

bool SaveFileLibrary::Save(std::string_view name, const nlohmann::json& record) const {
  const std::filesystem::path path = PathOf(name, "Save");
  if (path.empty()) return false;
  std::string error;
  try {
    const std::string text = RecordText(record);
    // The same record again (a screen saved on every visit) costs a read, not a write and its syncs.
    if (const AtomicFile::ReadResult now = AtomicFile::Read(path);
        now.status == AtomicFile::ReadStatus::Read && now.contents == text) {
      return true;
    }
    // A failed write leaves its reason in error and falls through to the same log line as an
    // exception.
    if (AtomicFile::Write(path, text, error)) return true;
  } catch (const std::exception& e) {
    // dump refuses strings that are not valid UTF-8; a save file is not silently altered to fit.
    error = e.what();
  }
  EngineLog::Error("SaveFileLibrary: could not save " + path.string() + ": " + error);
  return false;
}

bool SaveFileLibrary::Delete(std::string_view name) const {
  const std::filesystem::path path = PathOf(name, "Delete");
  if (path.empty()) return false;
  std::error_code error;
  // A missing name or a directory gives false with no log; without this test remove would also
  // delete an empty directory.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const bool removed = std::filesystem::remove(path, error);
  if (error) EngineLog::Error("SaveFileLibrary: could not delete " + path.string() + ": " + error.message());
  return removed;
}

void SaveFileLibrary::SetAside(std::string_view name, const std::string& reason) const {
  // The name has already passed PathOf: Load checks it first, and LoadAs comes here only after
  // Load returned a record.
  const std::filesystem::path path = _directory / std::string(name);
  std::filesystem::path movedTo;
  std::string moveError;
  const std::string kept = AtomicFile::MoveAside(path, movedTo, moveError)
                               ? "moved aside to " + movedTo.filename().string()
                               : "could not move it aside (" + moveError + ")";
  EngineLog::Warning("SaveFileLibrary: " + path.string() + " " + reason + "; loading it as absent, " + kept);
}

}  // namespace engine

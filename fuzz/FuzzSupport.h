#pragma once
// Small helpers shared by the fuzz targets: a scratch folder of this process (removed at exit), whole-file
// writes, a check that stops the run with a message the fuzzer keeps beside the crashing input, and the
// round trip of a typed record through the save-file library's reading and writing, in memory.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/storage/SaveFileLibrary.h"

namespace fuzzsupport {

// In memory where the system has a RAM file system: the real writes (temp file, fsync, rename) then cost
// no disk time.
inline std::filesystem::path ScratchRoot() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

inline std::filesystem::path ScratchDirectory(const std::string& target) {
  // Never destroyed: the exit handler that removes it runs after static destructors would have.
  static const std::filesystem::path* directory = [&] {
    auto* path = new std::filesystem::path(ScratchRoot() / ("quelmar-" + target + "-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDirectory(""), ignored);
    });
    return path;
  }();
  return *directory;
}

// Empties directory without removing it.
inline void Empty(const std::filesystem::path& directory) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void Check(bool condition, const char* target, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "%s: %s\n", target, what.c_str());
  std::abort();
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A typed record read from bytes as the save-file library reads it; one that reads is written as the
// library writes it and must read back as the same record.
template <class T>
void RoundTripRecord(std::string_view bytes, const char* target) {
  std::string reason;
  std::optional<T> record = engine::SaveFileLibrary::ParseRecordAs<T>(bytes, reason);
  if (!record) {
    Check(!reason.empty(), target, "a refused record without a reason");
    return;
  }
  std::string text;
  try {
    text = engine::SaveFileLibrary::RecordText(nlohmann::json(*record));
  } catch (const nlohmann::json::exception&) {
    return;  // text that is not UTF-8: the library refuses to save it, and says so
  }
  std::optional<T> again = engine::SaveFileLibrary::ParseRecordAs<T>(text, reason);
  Check(again.has_value(), target, "a saved record does not read back: " + reason);
  Check(*again == *record, target, "a saved record reads back different");
}

}  // namespace fuzzsupport

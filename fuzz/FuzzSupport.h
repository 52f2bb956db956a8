#pragma once
// Small helpers shared by the fuzz targets: a scratch folder of this process (removed at exit), whole-file
// writes, and a check that stops the run with a message the fuzzer keeps beside the crashing input.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzsupport {

inline std::filesystem::path ScratchDirectory(const std::string& target) {
  // Never destroyed: the exit handler that removes it runs after static destructors would have.
  static const std::filesystem::path* directory = [&] {
    auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("quelmar-" + target + "-" + std::to_string(::getpid())));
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

}  // namespace fuzzsupport

#pragma once
// Whole-file reads and crash-safe whole-file writes for the stores in this folder.
//
// Write goes through a temp file in the target's directory (".<name>.<pid>-<n>.tmp"): write, flush,
// fsync, then rename over the target, so a crash leaves either the old file or the new one, never a torn
// one. A leftover temp file from a crash is never read back. POSIX only.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  AtomicFile() = delete;

  enum class ReadStatus { Read, Missing, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string contents;
    std::string error;  // why, when Failed
  };

  static ReadResult Read(const std::filesystem::path& path);

  // Replaces path with contents. On failure returns false with the reason in error, leaves the old file
  // as it was and removes the temp file.
  static bool Write(const std::filesystem::path& path, std::string_view contents, std::string& error);

  // Renames an unreadable file to "<path>.corrupt" (or "<path>.corrupt.2", ".3"... if that is taken, so
  // an earlier one is never overwritten). On success movedTo is the new path.
  static bool MoveAside(const std::filesystem::path& path, std::filesystem::path& movedTo, std::string& error);
};

}  // namespace engine

#pragma once
// Whole-file reads and crash-safe whole-file writes for the stores in this folder.
//
// Write goes through a temp file in the target's directory (".<name>.<pid>-<n>.tmp"): write, flush,
// fsync, then rename over the target, so a crash leaves either the old file or the new one, never a torn
// one. A leftover temp file from a crash is never read back. POSIX only.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

  // How many set-aside copies of one file are kept; older ones are removed, newest first kept.
  static constexpr int KEPT_ASIDE_COPIES = 5;

  // Renames an unreadable file to "<path>.corrupt", or "<path>.corrupt.N" with N one past the highest
  // copy there is, so copies sort oldest to newest and an earlier one is never overwritten (the rename
  // refuses an existing name). Then only the newest KEPT_ASIDE_COPIES stay; the names of those removed
  // are logged. On success movedTo is the new path.
  static bool MoveAside(const std::filesystem::path& path, std::filesystem::path& movedTo, std::string& error);

  // Removes the temp files that writes of other processes left behind in directory (a crash or a kill
  // mid-save) once they are older than maxAge; a newer one may belong to a save still running. Never
  // looks below directory. Returns the names removed.
  static std::vector<std::string> RemoveStaleTempFiles(const std::filesystem::path& directory,
                                                       std::chrono::seconds maxAge);
};

}  // namespace engine

#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Distinct for every write in the process, so concurrent saves of one file never share a temp file.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<std::uint64_t> counter{0};
  std::string name(".");
  name += path.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  name += ".tmp";
  return path.parent_path() / name;
}

bool WriteAll(int fd, std::string_view contents, int& error) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable. Best effort: the data is already safe in one file or the other.
void SyncDirectory(const std::filesystem::path& directory) {
  const std::filesystem::path target = directory.empty() ? std::filesystem::path(".") : directory;
  const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path) {
  ReadResult result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    result.status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    result.error = ErrnoText(error);
    return result;
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = ErrnoText(errno);
      ::close(fd);
      result.contents.clear();
      return result;
    }
    if (got == 0) break;
    result.contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  result.status = ReadStatus::Read;
  return result;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents, std::string& error) {
  const std::filesystem::path temp = TempPathFor(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + ErrnoText(errno);
    return false;
  }
  int failure = 0;
  std::string step;
  if (!WriteAll(fd, contents, failure)) {
    step = "write";
  } else if (::fsync(fd) != 0) {
    failure = errno;
    step = "fsync";
  }
  if (::close(fd) != 0 && step.empty()) {
    failure = errno;
    step = "close";
  }
  if (!step.empty()) {
    ::unlink(temp.c_str());
    error = step + " of " + temp.string() + " failed: " + ErrnoText(failure);
    return false;
  }
  std::error_code renameError;
  std::filesystem::rename(temp, path, renameError);
  if (renameError) {
    ::unlink(temp.c_str());
    error = "cannot rename " + temp.string() + " to " + path.string() + ": " + renameError.message();
    return false;
  }
  SyncDirectory(path.parent_path());
  return true;
}

bool AtomicFile::MoveAside(const std::filesystem::path& path, std::filesystem::path& movedTo, std::string& error) {
  constexpr int MAX_ATTEMPTS = 1000;
  std::filesystem::path target;
  for (int attempt = 1; target.empty(); ++attempt) {
    if (attempt > MAX_ATTEMPTS) {
      error = "no free name for it beside the file";
      return false;
    }
    std::filesystem::path candidate = path;
    candidate += attempt == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(attempt);
    std::error_code statusError;
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, statusError))) target = candidate;
  }
  std::error_code renameError;
  std::filesystem::rename(path, target, renameError);
  if (renameError) {
    error = renameError.message();
    return false;
  }
  movedTo = target;
  return true;
}

}  // namespace engine

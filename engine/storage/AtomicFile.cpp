/*
 * Reads and replaces whole files through POSIX calls, and looks after the extra files this leaves
 * in a directory. A write fills a uniquely named temp file, syncs it, renames it over the target
 * and then syncs the directory, in that order. The names carry the bookkeeping: the cleanup parses
 * the writer's process id out of a temp name, and moving a file aside parses the numbers of
 * earlier copies to pick the next. The formatting and parsing of each kind of name must therefore
 * change together.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Distinct for every write in the process, so concurrent saves of one file never share a temp file.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  // Relaxed order is enough, since only the uniqueness of each number matters. The first write of
  // "save.json" by process 812 gets ".save.json.812-0.tmp".
  static std::atomic<std::uint64_t> counter{0};
  std::string name(".");
  name += path.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  name += ".tmp";
  // The temp file sits beside its target because a rename cannot cross file systems.
  return path.parent_path() / name;
}

// Loops because write may accept only part of the data: if 6 of 10 bytes are taken, the pointer
// moves on by 6 and 4 are left. Empty contents succeed without a call, and error is set only on
// failure.
bool WriteAll(int fd, std::string_view contents, int& error) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      // A signal that interrupts the call before any byte is written is no failure, so the same
      // bytes are tried again.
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
  // A bare file name has an empty parent path, which open would reject, so it stands for the
  // current directory.
  const std::filesystem::path target = directory.empty() ? std::filesystem::path(".") : directory;
  const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when name is a temp file of Write (".<name>.<pid>-<n>.tmp"), else 0.
std::uint64_t TempFileOwner(std::string_view name) {
  constexpr std::string_view SUFFIX = ".tmp";
  if (name.size() < 2 + SUFFIX.size() || name.front() != '.' || !name.ends_with(SUFFIX)) return 0;
  // Parsed from the right, because the file's own name may hold dots and dashes.
  // ".save.json.812-3.tmp" loses its suffix, the last dash splits off "3", and the last dot before
  // it splits off "812".
  std::string_view stem = name.substr(0, name.size() - SUFFIX.size());
  const std::size_t dash = stem.rfind('-');
  const std::size_t dot = stem.rfind('.', dash);
  // A dot at position 0 is the leading one, so there is no file name between it and the process
  // id.
  if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return 0;
  const std::string_view pid = stem.substr(dot + 1, dash - dot - 1);
  if (!AllDigits(pid) || !AllDigits(stem.substr(dash + 1))) return 0;
  std::uint64_t owner = 0;
  // A number too large for 64 bits leaves owner at 0, so such a name counts as no temp file.
  std::from_chars(pid.data(), pid.data() + pid.size(), owner);
  return owner;
}

// The number of a set-aside copy of base: 1 for "<base>.corrupt", N for "<base>.corrupt.N", else 0.
std::uint64_t AsideNumber(std::string_view name, std::string_view base) {
  constexpr std::string_view MARK = ".corrupt";
  if (!name.starts_with(base) || name.substr(base.size(), MARK.size()) != MARK) return 0;
  // For base "a.json", the name "a.json.corrupt.12" leaves ".12" and gives 12, while
  // "a.json.corrupted" leaves "ed" and gives 0.
  std::string_view rest = name.substr(base.size() + MARK.size());
  if (rest.empty()) return 1;
  if (rest.front() != '.' || !AllDigits(rest.substr(1))) return 0;
  std::uint64_t number = 0;
  const auto [end, failure] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), number);
  return failure == std::errc{} ? number : 0;
}

// A rename that fails with EEXIST rather than replace an existing target.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  error = errno;
  // Only these two errors mean the call or its flag is unsupported and lead on to the hard link.
  // Others, EEXIST included, go back to the caller.
  if (error != EINVAL && error != ENOSYS) return false;
#else
  // A C library without renameat2 (the browser's): its file system is the page's alone, so nothing can
  // take the name between the look and the rename.
  if (::access(to.c_str(), F_OK) == 0) {
    error = EEXIST;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = errno;
  return false;
#endif
  // A file system without the flag: a hard link also refuses an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) {
    error = errno;
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

}  // namespace

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path) {
  ReadResult result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // A file that does not exist is told apart from one that cannot be read, so a caller can treat
    // the first as a normal fresh start.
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
      // Drops what was read so far, so a failed read never hands back part of a file. The status
      // still has its initial value, Failed.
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
  // O_EXCL makes the open fail if the name is already taken, so a write never lands in a file it
  // did not create.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + ErrnoText(errno);
    return false;
  }
  // A non-empty step marks failure and names the call that failed. Later steps run or report only
  // while it is empty, except close, which must run either way to release the descriptor.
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
  // The rename comes after the fsync, so the target's name never points at data that has not been
  // flushed.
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
  const std::filesystem::path directory = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  const std::string base = path.filename().string();
  std::vector<std::pair<std::uint64_t, std::filesystem::path>> copies;
  // If the listing fails, numbering goes on from the copies found so far. The rename below still
  // refuses a taken name, so an incomplete list costs extra attempts and not an older copy.
  std::error_code listError;
  for (std::filesystem::directory_iterator it(directory, listError), end; !listError && it != end;
       it.increment(listError)) {
    if (const std::uint64_t number = AsideNumber(it->path().filename().string(), base); number != 0) {
      copies.emplace_back(number, it->path());
    }
  }
  // Pairs sort by number first, so copy 10 follows copy 9, which sorting by name would reverse.
  std::sort(copies.begin(), copies.end());
  // Gaps are not filled: copies 1, 2 and 7 give 8, which keeps the highest number the newest.
  std::uint64_t next = copies.empty() ? 1 : copies.back().first + 1;

  constexpr int MAX_ATTEMPTS = 100;  // only a copy made meanwhile by another process takes a number
  for (int attempt = 0;; ++attempt, ++next) {
    // next reaches 0 only by wrapping past the largest 64-bit number.
    if (attempt == MAX_ATTEMPTS || next == 0) {
      error = "no free name for it beside the file";
      return false;
    }
    std::filesystem::path candidate = path;
    candidate += next == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(next);
    int renameError = 0;
    if (RenameNoReplace(path, candidate, renameError)) {
      movedTo = candidate;
      // The new number is above all the others, so appending keeps the list sorted and the
      // trimming below takes older copies first.
      copies.emplace_back(next, candidate);
      break;
    }
    if (renameError != EEXIST) {
      error = ErrnoText(renameError);
      return false;
    }
  }

  if (copies.size() > static_cast<std::size_t>(KEPT_ASIDE_COPIES)) {
    std::string dropped;
    // With copies 1 to 6 and five kept, the excess is 1 and only the first entry goes. A copy that
    // cannot be removed is left out of the log and does not fail the move.
    const std::size_t excess = copies.size() - KEPT_ASIDE_COPIES;
    for (std::size_t i = 0; i < excess; ++i) {
      std::error_code removeError;
      if (std::filesystem::remove(copies[i].second, removeError)) {
        dropped += (dropped.empty() ? "" : ", ") + copies[i].second.filename().string();
      }
    }
    if (!dropped.empty()) {
      EngineLog::Warning("AtomicFile: kept the newest " + std::to_string(KEPT_ASIDE_COPIES) + " set-aside copies of " +
                         path.string() + "; removed the older " + dropped);
    }
  }
  return true;
}

std::vector<std::string> AtomicFile::RemoveStaleTempFiles(const std::filesystem::path& directory,
                                                          std::chrono::seconds maxAge) {
  std::vector<std::string> removed;
  const auto self = static_cast<std::uint64_t>(::getpid());
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code listError;
  for (std::filesystem::directory_iterator it(directory, listError), end; !listError && it != end;
       it.increment(listError)) {
    const std::string name = it->path().filename().string();
    const std::uint64_t owner = TempFileOwner(name);
    std::error_code entryError;
    // This process's own temp files are skipped whatever their age, as another thread may still be
    // writing one.
    if (owner == 0 || owner == self || !it->is_regular_file(entryError)) continue;
    const auto written = it->last_write_time(entryError);
    // A file renamed away by its writer since the listing gives an error here and is passed over.
    // A write time in the future makes the age negative, so that file stays too.
    if (entryError || now - written < maxAge) continue;
    if (std::filesystem::remove(it->path(), entryError)) removed.push_back(name);
  }
  // Directory order is unspecified, so sorting gives callers a repeatable list.
  std::sort(removed.begin(), removed.end());
  return removed;
}

}  // namespace engine

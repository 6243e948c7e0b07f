#include "platform/real_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/file_lock.h"
#include "platform/host_path.h"
#include "platform/posix_files.h"
#include "platform/run_error.h"

namespace wp {

RealDisk::RealDisk(DirectoryListings::Reader read) : listings_(std::move(read)) {}

std::string RealDisk::resolve(std::string_view name) {
  // In a directory whose listing is kept and current, the listing tells
  // what the last component names: one look at the directory instead of a
  // search for a name that a new file often does not have yet.
  if (std::optional<WrittenParts> parts = written_parts(name))
    if (const DirectoryListings::Listing* listing = listings_.current(parts->directory))
      return parts->directory + listing->entry_for(parts->last);
  return resolve_host_path(name, listings_);
}

bool RealDisk::exists(std::string_view name) {
  if (name.empty()) return false;
  struct stat st;
  // A name that stands as written resolves to itself: one call answers.
  if (auto written = written_path(name); written && ::stat(written->c_str(), &st) == 0)
    return !S_ISDIR(st.st_mode);
  return ::stat(resolve(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::unique_ptr<ReadFile> RealDisk::open_read(std::string_view name) {
  if (name.empty()) throw RunError(err::kBadFileName);
  // Without blocking, so that a FIFO with no writer cannot hang the open;
  // read_file_on then refuses it (on a regular file the flag changes nothing).
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  // A name that opens as written resolves to itself; any other is resolved.
  std::optional<std::string> written = written_path(name);
  int fd = written ? ::open(written->c_str(), kFlags) : -1;
  if (fd < 0) {
    std::string path = resolve(name);
    fd = ::open(path.c_str(), kFlags);
    if (fd < 0) fail_on_path(errno, path);
  }
  return read_file_on(fd);
}

std::unique_ptr<WriteFile> RealDisk::open_write(std::string_view name, WriteMode mode) {
  if (name.empty()) throw RunError(err::kBadFileName);
  std::string path = resolve(name);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == WriteMode::kAppend ? O_APPEND : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // A missing directory is all that ENOENT can mean when creating.
    if (errno == ENOENT) throw RunError(err::kPathNotFound);
    fail_on_path(errno, path);
  }
  listings_.added(path);
  return write_file_on(fd, mode == WriteMode::kAppend);
}

void RealDisk::remove(std::string_view name) {
  if (name.empty()) throw RunError(err::kBadFileName);
  std::string path = resolve(name);
  if (is_directory(path)) throw RunError(err::kPathFileAccessError);
  if (::unlink(path.c_str()) != 0) fail_on_path(errno, path);
  listings_.removed(path);
}

void RealDisk::rename(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) throw RunError(err::kBadFileName);
  std::string source;
  std::string target;
  // Two names of one directory with a kept listing: one look at it serves both.
  std::optional<WrittenParts> source_parts = written_parts(from);
  std::optional<WrittenParts> target_parts = written_parts(to);
  const DirectoryListings::Listing* listing = nullptr;
  if (source_parts && target_parts && source_parts->directory == target_parts->directory)
    listing = listings_.current(source_parts->directory);
  if (listing != nullptr) {
    source = source_parts->directory + listing->entry_for(source_parts->last);
    target = target_parts->directory + listing->entry_for(target_parts->last);
  } else {
    source = resolve(from);
    target = resolve(to);
  }
  if (::rename(source.c_str(), target.c_str()) != 0) fail_on_path(errno, source);
  listings_.renamed(source, target);
}

std::unique_ptr<FileLock> RealDisk::try_lock(std::string_view name) {
  if (name.empty()) throw RunError(err::kBadFileName);
  std::string path = resolve(name);
  FileLockAttempt attempt = try_lock_file(path);
  if (attempt.created) listings_.added(path);
  return std::move(attempt.lock);
}

std::vector<std::string> RealDisk::entry_names(std::string_view directory) {
  const std::string path = directory.empty() ? std::string() : resolve(directory);
  const DirectoryListings::Listing* listing = listings_.listing(path);
  if (listing == nullptr) throw RunError(err::kPathNotFound);
  return listing->names();
}

}  // namespace wp

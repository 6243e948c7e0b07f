#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_files.h"
#include "platform/run_error.h"

namespace wp {

namespace {

// The lock lives as long as its descriptor: closing it releases the lock.
class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { ::close(fd_); }

 private:
  int fd_;
};

// Opens the lock file, made when missing; -1 with errno on failure.
int open_lock_file(const std::string& path, bool& created) {
  for (;;) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) created = true;
    if (fd >= 0 || errno != EEXIST) return fd;
    // Another run made it between the two opens: open the one it made.
  }
}

}  // namespace

FileLockAttempt try_lock_file(const std::string& path) {
  FileLockAttempt attempt;
  int fd = open_lock_file(path, attempt.created);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A lock file the user may not write still takes a lock when read.
    const int write_error = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) errno = write_error;
  }
  if (fd < 0) {
    // A missing directory is all that ENOENT can mean when creating.
    if (errno == ENOENT) throw RunError(err::kPathNotFound);
    fail_on_path(errno, path);
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return attempt;
    throw RunError(error_number_for_errno(error, true));
  }
  attempt.lock = std::make_unique<PosixFileLock>(fd);
  return attempt;
}

}  // namespace wp

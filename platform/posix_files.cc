#include "platform/posix_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/run_error.h"

namespace wp {

int error_number_for_errno(int error, bool missing_means_not_found) {
  switch (error) {
    case ENOENT:
      return missing_means_not_found ? err::kFileNotFound : err::kPathNotFound;
    case ENOTDIR:
      return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return err::kPermissionDenied;
    case EISDIR:
      return err::kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::kDiskFull;
    case EMFILE:
    case ENFILE:
      return err::kTooManyFiles;
    case EIO:
      return err::kDeviceIoError;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return err::kBadFileName;
    case EEXIST:
    case ENOTEMPTY:
      return err::kFileAlreadyExists;
    case EXDEV:
      return err::kRenameAcrossDisks;
    case ENXIO:
    case ENODEV:
      return err::kDeviceUnavailable;
    case ENOMEM:
      return err::kOutOfMemory;
    case EBADF:
      return err::kBadFileNumber;
    default:
      return err::kDeviceIoError;
  }
}

void fail_on_path(int error, const std::string& path) {
  if (error == ENOENT) {
    size_t slash = path.rfind('/');
    std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    throw RunError(is_directory(parent) ? err::kFileNotFound : err::kPathNotFound);
  }
  throw RunError(error_number_for_errno(error, true));
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

class PosixReadFile : public ReadFile {
 public:
  /// `size` is the file's length as the open found it.
  PosixReadFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~PosixReadFile() override { ::close(fd_); }

  uint64_t size() override { return size_; }

  size_t read_at(uint64_t offset, char* buffer, size_t count) override {
    size_t done = 0;
    while (done < count) {
      ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw RunError(error_number_for_errno(errno, true));
      }
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

 private:
  int fd_;
  uint64_t size_;
};

class PosixWriteFile : public WriteFile {
 public:
  PosixWriteFile(int fd, bool appending) : fd_(fd) {
    struct stat st;
    if (appending && ::fstat(fd_, &st) == 0) written_ = static_cast<uint64_t>(st.st_size);
  }
  ~PosixWriteFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void write(std::string_view bytes) override {
    require_open();
    written_ += bytes.size();
    // A large piece goes out as it is, not through a copy in the buffer.
    if (buffer_.empty() && bytes.size() >= kWriteDirectlyFrom) {
      write_out(bytes);
      return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) flush();
  }

  uint64_t size() override {
    require_open();
    return written_;
  }

  void close() override {
    require_open();
    flush();
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw RunError(error_number_for_errno(errno, true));
  }

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  static constexpr size_t kWriteDirectlyFrom = 1 << 12;

  void require_open() {
    if (fd_ < 0) throw RunError(err::kBadFileNumber);
  }

  void flush() {
    std::string pending;
    pending.swap(buffer_);  // gone whether or not the write succeeds
    write_out(pending);
  }

  void write_out(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        throw RunError(error_number_for_errno(errno, true));
      }
      done += static_cast<size_t>(put);
    }
  }

  int fd_;
  uint64_t written_ = 0;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<ReadFile> read_file_on(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    throw RunError(error_number_for_errno(error, true));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw RunError(err::kPathFileAccessError);
  }
  return std::make_unique<PosixReadFile>(fd, static_cast<uint64_t>(st.st_size));
}

std::unique_ptr<WriteFile> write_file_on(int fd, bool appending) { return std::make_unique<PosixWriteFile>(fd, appending); }

}  // namespace wp

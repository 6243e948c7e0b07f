#include "platform/posix_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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
  /// `opened_at` is the file's length as the open left it, to which a write
  /// that does not reach a successful close() cuts it back.
  PosixWriteFile(int fd, uint64_t opened_at) : fd_(fd), opened_at_(opened_at), written_(opened_at) {}
  ~PosixWriteFile() override {
    if (fd_ >= 0) abandon();
  }

  void write(std::string_view bytes) override {
    require_open();
    undoing_on_failure([&] {
      // The buffer never holds more than kFlushAt bytes, and a large piece
      // goes out as it is, not through a copy in the buffer.
      if (buffer_.size() + bytes.size() > kFlushAt) flush();
      if (buffer_.empty() && bytes.size() >= kWriteDirectlyFrom)
        write_out(bytes);
      else
        buffer_.append(bytes);
    });
    written_ += bytes.size();
  }

  uint64_t size() override {
    require_open();
    return written_;
  }

  void close() override {
    require_open();
    undoing_on_failure([&] { flush(); });
    // A failed close may have lost written bytes: a second descriptor keeps
    // the file within reach to cut it back.
    const int kept = ::dup(fd_);
    if (kept < 0) fail_with(errno);
    const int fd = std::exchange(fd_, -1);
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    const int error = errno;
    if (!closed) cut_back(kept);
    ::close(kept);
    if (!closed) throw RunError(error_number_for_errno(error, true));
  }

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  static constexpr size_t kWriteDirectlyFrom = 1 << 12;

  void require_open() {
    if (fd_ < 0) throw RunError(err::kBadFileNumber);
  }

  // Runs `step`; when it fails, the file is abandoned before the failure goes on.
  template <typename Step>
  void undoing_on_failure(Step step) {
    try {
      step();
    } catch (...) {
      abandon();
      throw;
    }
  }

  // Closes the file without writing out its buffer, cut back to the length
  // the open left it at: what did not reach a successful close() is undone.
  void abandon() {
    cut_back(fd_);
    ::close(std::exchange(fd_, -1));
  }

  void cut_back(int fd) {
    // Nothing more can be done when this fails; the failure that led here is reported.
    [[maybe_unused]] int ignored = ::ftruncate(fd, static_cast<off_t>(opened_at_));
  }

  [[noreturn]] void fail_with(int error) {
    abandon();
    throw RunError(error_number_for_errno(error, true));
  }

  void flush() {
    write_out(buffer_);
    buffer_.clear();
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
  const uint64_t opened_at_;
  uint64_t written_;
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
  // A directory, a FIFO or a device is no file to read: it may never end.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw RunError(err::kPathFileAccessError);
  }
  return std::make_unique<PosixReadFile>(fd, static_cast<uint64_t>(st.st_size));
}

std::unique_ptr<WriteFile> write_file_on(int fd, bool appending) {
  if (!appending) return std::make_unique<PosixWriteFile>(fd, 0);
  // The length found here is what a failed append cuts the file back to.
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    throw RunError(error_number_for_errno(error, true));
  }
  return std::make_unique<PosixWriteFile>(fd, static_cast<uint64_t>(st.st_size));
}

}  // namespace wp

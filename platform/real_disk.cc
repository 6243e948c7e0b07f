#include "platform/real_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/run_error.h"

namespace wp {

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

bool path_exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = ascii_lower(c);
  return lowered;
}

// The directory's name for the system calls: "" is the current one.
const char* directory_name(const std::string& directory) { return directory.empty() ? "." : directory.c_str(); }

// The names of the entries of `directory`; none when it cannot be read.
std::optional<std::vector<std::string>> list_directory(const std::string& directory) {
  DIR* dir = ::opendir(directory_name(directory));
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

// The entry of `directory` that equals `component` ignoring ASCII case, the
// first in byte order when several do.
std::optional<std::string> find_ignoring_case(const std::string& directory, std::string_view component) {
  std::optional<std::vector<std::string>> names = list_directory(directory);
  if (!names) return std::nullopt;
  std::optional<std::string> best;
  for (const std::string& name : *names)
    if (equal_ignoring_case(name, component) && (!best || name < *best)) best = name;
  return best;
}

bool has_drive_prefix(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// `name` with slashes for backslashes.
std::string with_slashes(std::string_view name) {
  std::string text(name);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// `text` (slashes, no drive prefix) with its components joined as the
// resolution below joins them: empty ones dropped, one leading "/" kept.
std::string joined_as_written(std::string_view text) {
  std::string joined = !text.empty() && text.front() == '/' ? "/" : "";
  while (!text.empty()) {
    size_t slash = text.find('/');
    std::string_view component = text.substr(0, slash);
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    if (component.empty()) continue;
    joined += component;
    if (slash != std::string_view::npos) joined += '/';
  }
  return joined;
}

// `name` as written, for this machine, when it has no drive prefix: what it
// resolves to whenever it stands so.
std::optional<std::string> written_path(std::string_view name) {
  std::string text = with_slashes(name);
  if (has_drive_prefix(text)) return std::nullopt;
  return joined_as_written(text);
}

// The path of `name` on this machine, as resolve_host_path says, with `find`
// giving the entry of a directory that equals a component ignoring case.
template <typename Find>
std::string resolve_with(std::string_view name, Find find) {
  // A name that stands as written had every component match exactly, which
  // one system call shows instead of one per component.
  const std::optional<std::string> written = written_path(name);
  if (written && path_exists(*written)) return *written;
  const bool missing_as_written = written.has_value();
  const std::string text = with_slashes(name);

  std::string resolved;  // what is known to stand, ending in '/' unless empty
  std::string_view rest(text);
  if (has_drive_prefix(rest)) {
    std::string drive(rest.substr(0, 2));
    std::optional<std::string> local;
    if (is_directory(drive)) {
      local = drive;
    } else if (auto other = find("", drive); other && is_directory(*other)) {
      local = other;
    }
    resolved = local ? *local + "/" : "/";
    rest.remove_prefix(2);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  } else if (!rest.empty() && rest.front() == '/') {
    resolved = "/";
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  }

  bool matching = true;  // once a component is missing, the rest is kept as given
  bool as_written = true;  // every component so far stands as given
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    bool last = slash == std::string_view::npos;
    rest = last ? std::string_view() : rest.substr(slash + 1);
    if (component.empty()) continue;
    std::string piece(component);
    if (matching && component != "." && component != "..") {
      // The whole name as written was just found missing: no need to ask again.
      bool known_missing = last && as_written && missing_as_written;
      if (known_missing || !path_exists(resolved + piece)) {
        if (auto found = find(resolved, component)) {
          piece = *found;
          as_written = false;
        } else {
          matching = false;
        }
      }
    }
    resolved += piece;
    if (!last) resolved += '/';
  }
  return resolved;
}

}  // namespace

std::string resolve_host_path(std::string_view name) { return resolve_with(name, find_ignoring_case); }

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

namespace {

// The number for a failure on `path` whose parent directory may be missing.
[[noreturn]] void fail_on_path(int error, const std::string& path) {
  if (error == ENOENT) {
    size_t slash = path.rfind('/');
    std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    throw RunError(is_directory(parent) ? err::kFileNotFound : err::kPathNotFound);
  }
  throw RunError(error_number_for_errno(error, true));
}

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
  /// `appending` to what the file holds; otherwise it was just emptied.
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

// The listings of the directories searched ignoring case, each by device and
// inode, with the modification time the directory had when it was read.
class RealDisk::Listings {
 public:
  struct Listing {
    timespec modified{};
    // False when the directory changed so shortly before it was read that a
    // change in the same tick of the file system's clock would not show.
    bool trusted = false;
    // True when `modified` is the time of this disk's own last change.
    bool own_change_last = false;
    std::set<std::pair<std::string, std::string>> names;  // lower-cased name, name
  };

  /// What find_ignoring_case gives, from the kept listing while it is current.
  std::optional<std::string> find(const std::string& directory, std::string_view component) {
    Listing* listing = current(directory);
    if (listing == nullptr) return std::nullopt;
    return first_ignoring_case(*listing, component);
  }

  /// The kept listing of `directory` when it is current and trusted;
  /// nullptr otherwise. This reads no directory.
  const Listing* kept_current(const std::string& directory) {
    struct stat st;
    if (::stat(directory_name(directory), &st) != 0) return nullptr;
    auto kept = listings_.find({st.st_dev, st.st_ino});
    if (kept == listings_.end() || !kept->second.trusted || !same_time(kept->second.modified, st.st_mtim))
      return nullptr;
    return &kept->second;
  }

  /// The entry of the listing's directory that `component` names, exactly
  /// when there is one, else the first equal to it ignoring case, else
  /// `component` itself: what resolving it finds.
  static std::string entry_in(const Listing& listing, std::string_view component) {
    std::string exact(component);
    if (listing.names.contains({ascii_lower(component), exact})) return exact;
    return first_ignoring_case(listing, component).value_or(exact);
  }

  /// Notes that this disk made an entry `path` (on this machine) or took it away.
  void added(const std::string& path) { change(directory_of(path), {}, name_of(path)); }
  void removed(const std::string& path) { change(directory_of(path), name_of(path), {}); }

  /// How many times a directory was read so far.
  size_t reads() const { return reads_; }

  /// Notes that this disk renamed the entry `from` to `to`.
  void renamed(const std::string& from, const std::string& to) {
    const std::string directory = directory_of(from);
    if (directory != directory_of(to)) {
      removed(from);
      added(to);
      return;
    }
    change(directory, name_of(from), name_of(to));
  }

 private:
  using Key = std::pair<dev_t, ino_t>;

  /// The first entry of the listing equal to `component` ignoring case.
  static std::optional<std::string> first_ignoring_case(const Listing& listing, std::string_view component) {
    std::string lowered = ascii_lower(component);
    // Names that differ only in case stand together, the first in byte order first.
    auto it = listing.names.lower_bound({lowered, std::string()});
    if (it == listing.names.end() || it->first != lowered) return std::nullopt;
    return it->second;
  }

  static bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }

  // True when `time` is less than 50 ms ago, far more than a clock tick.
  static bool recent(const timespec& time) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    long long ago_ms = (now.tv_sec - time.tv_sec) * 1000LL + (now.tv_nsec - time.tv_nsec) / 1000000;
    return ago_ms < 50;
  }

  Listing* current(const std::string& directory) {
    struct stat st;
    if (::stat(directory_name(directory), &st) != 0) return nullptr;
    auto kept = listings_.find({st.st_dev, st.st_ino});
    const bool unchanged = kept != listings_.end() && same_time(kept->second.modified, st.st_mtim);
    if (unchanged && kept->second.trusted) return &kept->second;
    std::optional<std::vector<std::string>> names = list_directory(directory);
    if (!names) return nullptr;
    ++reads_;
    Listing& listing = listings_[{st.st_dev, st.st_ino}];
    // Read again since this disk's own last change, the listing misses no
    // more than a trusted one does, which takes on the time of each own
    // change as it is made. Without this, a directory that this disk keeps
    // changing would be read again for every name looked up in it.
    listing.trusted = !recent(st.st_mtim) || (unchanged && listing.own_change_last);
    listing.modified = st.st_mtim;
    listing.own_change_last = false;
    listing.names.clear();
    for (std::string& name : *names) listing.names.emplace(ascii_lower(name), std::move(name));
    return &listing;
  }

  static std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }
  static std::string name_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  // Brings a kept listing of `directory` up to this disk's own change, the
  // entry `gone` taken away and `made` made (either may be ""), and takes on
  // the directory's new modification time, which that change set.
  void change(const std::string& directory, const std::string& gone, const std::string& made) {
    struct stat st;
    if (::stat(directory_name(directory), &st) != 0) return;
    auto kept = listings_.find({st.st_dev, st.st_ino});
    if (kept == listings_.end()) return;
    if (!gone.empty()) kept->second.names.erase({ascii_lower(gone), gone});
    if (!made.empty()) kept->second.names.emplace(ascii_lower(made), made);
    kept->second.modified = st.st_mtim;
    kept->second.own_change_last = true;
  }

  std::map<Key, Listing> listings_;
  size_t reads_ = 0;
};

RealDisk::RealDisk() : listings_(std::make_unique<Listings>()) {}
RealDisk::~RealDisk() = default;

size_t RealDisk::directory_reads() const { return listings_->reads(); }

namespace {

// A name as written, split into its directory ("" or ending in '/') and its
// last component, when that component can be looked up in a listing.
struct WrittenParts {
  std::string directory;
  std::string component;
};
std::optional<WrittenParts> written_parts(std::string_view name) {
  std::optional<std::string> written = written_path(name);
  if (!written) return std::nullopt;
  const size_t slash = written->rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string component = written->substr(start);
  if (component.empty() || component == "." || component == "..") return std::nullopt;
  written->resize(start);
  return WrittenParts{std::move(*written), std::move(component)};
}

}  // namespace

std::string RealDisk::resolve(std::string_view name) {
  // In a directory whose listing is kept and current, the listing tells
  // what the last component names: one look at the directory instead of a
  // search for a name that a new file often does not have yet.
  if (std::optional<WrittenParts> parts = written_parts(name))
    if (const Listings::Listing* listing = listings_->kept_current(parts->directory))
      return parts->directory + Listings::entry_in(*listing, parts->component);
  return resolve_with(name, [this](const std::string& directory, std::string_view component) {
    return listings_->find(directory, component);
  });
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
  // A name that opens as written resolves to itself; any other is resolved.
  std::optional<std::string> written = written_path(name);
  int fd = written ? ::open(written->c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) {
    std::string path = resolve(name);
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail_on_path(errno, path);
  }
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
  listings_->added(path);
  return std::make_unique<PosixWriteFile>(fd, mode == WriteMode::kAppend);
}

void RealDisk::remove(std::string_view name) {
  if (name.empty()) throw RunError(err::kBadFileName);
  std::string path = resolve(name);
  if (is_directory(path)) throw RunError(err::kPathFileAccessError);
  if (::unlink(path.c_str()) != 0) fail_on_path(errno, path);
  listings_->removed(path);
}

void RealDisk::rename(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) throw RunError(err::kBadFileName);
  std::string source;
  std::string target;
  // Two names of one directory with a kept listing: one look at it serves both.
  std::optional<WrittenParts> source_parts = written_parts(from);
  std::optional<WrittenParts> target_parts = written_parts(to);
  const Listings::Listing* listing = nullptr;
  if (source_parts && target_parts && source_parts->directory == target_parts->directory)
    listing = listings_->kept_current(source_parts->directory);
  if (listing != nullptr) {
    source = source_parts->directory + Listings::entry_in(*listing, source_parts->component);
    target = target_parts->directory + Listings::entry_in(*listing, target_parts->component);
  } else {
    source = resolve(from);
    target = resolve(to);
  }
  if (::rename(source.c_str(), target.c_str()) != 0) fail_on_path(errno, source);
  listings_->renamed(source, target);
}

}  // namespace wp

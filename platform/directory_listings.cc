/*
 * Answers searches for a name in any letter case from directory listings kept in memory, each
 * found by device and inode and stamped with the directory's modification time. find() goes
 * through listing(), which looks at the directory first and reads its names only when no listing
 * with that stamp is kept; current() makes the same check but never reads. added(), removed() and
 * renamed() all end in change(), which edits the kept names and takes on the new stamp. They must
 * be called after the change on disk, since the stamp is taken at that moment.
 */
#include "platform/directory_listings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/posix_files.h"
#include "platform/run_error.h"

namespace wp {

namespace {

// The directory's name for the system calls: "" is the current one.
const char* directory_name(const std::string& directory) {
  // The system calls fail with ENOENT on an empty path.
  return directory.empty() ? "." : directory.c_str();
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Keeps the slash, so "wp/a" gives "wp/" and "a" gives "": the two forms that find() takes.
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> read_directory_names(const std::string& directory) {
  DIR* dir = ::opendir(directory_name(directory));
  if (dir == nullptr) throw RunError(error_number_for_errno(errno, false));
  std::vector<std::string> names;
  // readdir gives no entry at the end and on a failure alike; errno tells.
  errno = 0;
  while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  // Saved before closedir, which may set errno itself.
  const int error = errno;
  ::closedir(dir);
  if (error != 0) throw RunError(error_number_for_errno(error, false));
  return names;
}

std::optional<std::string> DirectoryListings::Listing::first_ignoring_case(std::string_view name) const {
  // The empty second half sorts before every real name. With Ab and aB kept as (ab, Ab) and (ab,
  // aB), a search for "AB" starts at (ab, "") and lands on Ab, as 'A' is below 'a'.
  std::string lowered = lower(name);
  // Names that differ only in case stand together, the first in byte order first.
  auto it = names_.lower_bound({lowered, std::string()});
  if (it == names_.end() || it->first != lowered) return std::nullopt;
  return it->second;
}

std::string DirectoryListings::Listing::entry_for(std::string_view name) const {
  std::string exact(name);
  if (names_.contains({lower(name), exact})) return exact;
  return first_ignoring_case(name).value_or(exact);
}

std::vector<std::string> DirectoryListings::Listing::names() const {
  std::vector<std::string> names;
  names.reserve(names_.size());
  for (const auto& [lowered, name] : names_) names.push_back(name);
  return names;
}

DirectoryListings::DirectoryListings(Reader read) : read_(std::move(read)) {}

std::optional<std::string> DirectoryListings::find(const std::string& directory, std::string_view name) {
  const Listing* found = listing(directory);
  if (found == nullptr) return std::nullopt;
  return found->first_ignoring_case(name);
}

const DirectoryListings::Listing* DirectoryListings::listing(const std::string& directory) {
  struct stat st;
  if (::stat(directory_name(directory), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return nullptr;  // no directory holds no entry
    throw RunError(error_number_for_errno(errno, false));
  }
  const Key key{st.st_dev, st.st_ino};
  auto kept = listings_.find(key);
  if (kept != listings_.end() && same_time(kept->second.modified_, st.st_mtim)) return &kept->second;
  // The stamp was taken before this read, so a change made meanwhile gives the directory a later
  // time and the next search reads again. When the read throws, the map is still untouched: a
  // stale listing keeps its old stamp and stays stale.
  std::vector<std::string> names = read_(directory);
  Listing& listing = listings_[key];
  listing.modified_ = st.st_mtim;
  listing.names_.clear();
  // std::move is only a cast here: the name is moved inside emplace, after lower() has made its
  // copy.
  for (std::string& entry : names) listing.names_.emplace(lower(entry), std::move(entry));
  return &listing;
}

const DirectoryListings::Listing* DirectoryListings::current(const std::string& directory) {
  struct stat st;
  // A failed look gives nullptr whatever the cause, where listing() throws for all but a missing
  // directory.
  if (::stat(directory_name(directory), &st) != 0) return nullptr;
  auto kept = listings_.find({st.st_dev, st.st_ino});
  if (kept == listings_.end() || !same_time(kept->second.modified_, st.st_mtim)) return nullptr;
  return &kept->second;
}

void DirectoryListings::added(const std::string& path) { change(directory_of(path), {}, name_of(path)); }

void DirectoryListings::removed(const std::string& path) { change(directory_of(path), name_of(path), {}); }

void DirectoryListings::renamed(const std::string& from, const std::string& to) {
  const std::string directory = directory_of(from);
  // A move between directories gives both a new time, so each listing needs its own change().
  if (directory != directory_of(to)) {
    removed(from);
    added(to);
    return;
  }
  change(directory, name_of(from), name_of(to));
}

void DirectoryListings::change(const std::string& directory, const std::string& gone,
                               const std::string& made) {
  struct stat st;
  // Without a look at the directory its listing keeps the time it had, and
  // the next search reads it again.
  if (::stat(directory_name(directory), &st) != 0) return;
  auto kept = listings_.find({st.st_dev, st.st_ino});
  // A listing begun here would hold one name and pass for the whole directory.
  if (kept == listings_.end()) return;
  Listing& listing = kept->second;
  // Erased before the insert, so that a rename of a name to itself keeps it. When `made` replaced
  // an existing entry the set already holds it and stays as it is.
  if (!gone.empty()) listing.names_.erase({lower(gone), gone});
  if (!made.empty()) listing.names_.emplace(lower(made), made);
  listing.modified_ = st.st_mtim;
}

}  // namespace wp

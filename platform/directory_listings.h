#pragma once

#include <sys/types.h>
#include <time.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wp {

/// The names of the entries of `directory` ("" is the current one, any other
/// ends in '/'). Throws RunError with the failure's own number when the
/// directory cannot be read to its end.
std::vector<std::string> read_directory_names(const std::string& directory);

/// The listings of the directories searched for a name in another letter
/// case, so that a run reads such a directory about once.
///
/// A listing is kept for the run and updated by this process's own creates,
/// renames and removes; it is read again when the directory's modification
/// time is not the one it saw last.
///
/// Another program's change shows by the new time it gives the directory,
/// except within the clock tick of this process's last look at it, which
/// does not matter while one program at a time uses these directories.
class DirectoryListings {
 public:
  /// The names one directory holds.
  class Listing {
   public:
    /// The first entry in byte order that equals `name` ignoring case.
    std::optional<std::string> first_ignoring_case(std::string_view name) const;
    /// The entry that resolving `name` finds: `name` itself when it is an
    /// entry, else the first equal to it ignoring case, else `name` as the
    /// name of a new entry.
    std::string entry_for(std::string_view name) const;
    /// Every entry, in byte order of the lower-cased names.
    std::vector<std::string> names() const;

   private:
    friend class DirectoryListings;
    timespec modified_{};  // the directory's modification time this listing stands for
    std::set<std::pair<std::string, std::string>> names_;  // lower-cased name, name
  };

  /// Reads a directory's names as read_directory_names does.
  using Reader = std::function<std::vector<std::string>(const std::string& directory)>;

  explicit DirectoryListings(Reader read = read_directory_names);

  /// The entry of `directory` ("" or ending in '/') that equals `name`
  /// ignoring case, the first in byte order, from the listing of the
  /// directory, which is read when none is kept or the kept one is not
  /// current. Nothing when the listing holds no such entry, or when there is
  /// no directory there (a missing one, a file). Throws RunError with the
  /// failure's own number when the directory cannot be looked at or read: a
  /// listing that could not be read is never taken for an empty one.
  std::optional<std::string> find(const std::string& directory, std::string_view name);

  /// The listing of `directory` ("" or ending in '/'), read as find() reads
  /// it when none is kept or the kept one is not current; nullptr when there
  /// is no directory there. Throws as find() does.
  const Listing* listing(const std::string& directory);

  /// The kept listing of `directory` when it is current, else nullptr. Reads
  /// no listing.
  const Listing* current(const std::string& directory);

  /// Notes this process's own change: the entry `path` (directory and name)
  /// made, taken away, or renamed from `from` to `to`.
  void added(const std::string& path);
  void removed(const std::string& path);
  void renamed(const std::string& from, const std::string& to);

 private:
  using Key = std::pair<dev_t, ino_t>;  // a directory, however it is reached

  // Brings the kept listing of `directory` up to this process's own change,
  // the entry `gone` taken away and `made` made (either may be ""), and takes
  // on the modification time that the change gave the directory.
  void change(const std::string& directory, const std::string& gone, const std::string& made);

  Reader read_;
  std::map<Key, Listing> listings_;
};

}  // namespace wp

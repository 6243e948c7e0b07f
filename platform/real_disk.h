#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace wp {

/// Maps a host (DOS-style) file name onto this machine's file system:
/// backslashes separate components; every component is matched against what
/// exists, exactly first, then ASCII case-insensitively (the first match in
/// byte order); a component with no match is kept as given, so new files get
/// the name as written. A drive prefix "X:" means a directory (or symlink)
/// named "X:" or "x:" in the current directory when there is one, else "/".
std::string resolve_host_path(std::string_view name);

/// The error number for a failed system call, by its errno. A missing entry
/// is 53 (file not found) when `missing_means_not_found`, else 76 (path).
int error_number_for_errno(int error, bool missing_means_not_found);

/// The disk of the running machine, through POSIX calls. Names resolve as
/// resolve_host_path says; the listing of a directory that had to be searched
/// for a name in another letter case is kept, and kept right as this disk
/// creates, renames and removes files itself, so that it is read again only
/// when the directory's modification time shows some other change.
class RealDisk : public Disk {
 public:
  RealDisk();
  ~RealDisk() override;

  bool exists(std::string_view name) override;
  std::unique_ptr<ReadFile> open_read(std::string_view name) override;
  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  /// Regular files and links to them; directories, links to them and
  /// broken links are left out.
  std::vector<std::string> list(std::string_view directory) override;

  /// How many times this disk has read a directory's listing.
  size_t directory_reads() const;

 private:
  class Listings;
  std::string resolve(std::string_view name);

  std::unique_ptr<Listings> listings_;
};

}  // namespace wp

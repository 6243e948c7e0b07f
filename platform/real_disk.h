#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_listings.h"
#include "platform/disk.h"

namespace wp {

/// The disk of the running machine, through POSIX calls. Names resolve as
/// resolve_host_path says, with the directory listings it searches kept as
/// DirectoryListings says; failures carry the numbers of
/// error_number_for_errno.
class RealDisk : public Disk {
 public:
  /// `read` reads the names of a directory for its listings.
  explicit RealDisk(DirectoryListings::Reader read = read_directory_names);

  bool exists(std::string_view name) override;
  std::unique_ptr<ReadFile> open_read(std::string_view name) override;
  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::unique_ptr<FileLock> try_lock(std::string_view name) override;
  /// From the directory's kept listing, which this reads when it is not current.
  std::vector<std::string> entry_names(std::string_view directory) override;

 private:
  std::string resolve(std::string_view name);

  DirectoryListings listings_;
};

}  // namespace wp

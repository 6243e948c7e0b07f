#pragma once

#include <memory>
#include <string>
#include <string_view>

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
  /// Regular files and links to them; directories, links to them and
  /// broken links are left out.
  std::vector<std::string> list(std::string_view directory) override;

 private:
  std::string resolve(std::string_view name);

  DirectoryListings listings_;
};

}  // namespace wp

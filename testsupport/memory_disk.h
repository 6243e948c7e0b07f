#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace wp {

/// A disk held in memory, for tests. Names match with backslash and slash
/// as the same separator and ASCII letter case ignored; there are no
/// directories, so every path can hold a file. A lock is held until its
/// handle goes, and a second lock of the same file is refused meanwhile, as
/// another process's lock is. What a file opened for writing gains is all
/// or nothing, as WriteFile promises.
class MemoryDisk : public Disk {
 public:
  bool exists(std::string_view name) override;
  std::unique_ptr<ReadFile> open_read(std::string_view name) override;
  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::unique_ptr<FileLock> try_lock(std::string_view name) override;
  std::vector<std::string> entry_names(std::string_view directory) override;

  /// Direct access for tests: puts or reads a whole file.
  void put(std::string_view name, std::string_view content);
  std::string get(std::string_view name) const;
  /// Every file, by the name it was created with.
  std::map<std::string, std::string> files() const;
  /// The bytes that all the files hold together.
  uint64_t bytes_held() const;

 private:
  struct Entry {
    std::string name;  // as created
    std::string content;
  };
  static std::string key_for(std::string_view name);
  std::map<std::string, Entry> entries_;
  // The keys of the locked files; shared with the locks, which may outlive the disk.
  std::shared_ptr<std::set<std::string>> locked_ = std::make_shared<std::set<std::string>>();
};

}  // namespace wp

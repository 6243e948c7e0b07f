#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace wp {

/// A disk held in memory, for tests. Names match with backslash and slash
/// as the same separator and ASCII letter case ignored; there are no
/// directories, so every path can hold a file.
class MemoryDisk : public Disk {
 public:
  bool exists(std::string_view name) override;
  std::unique_ptr<ReadFile> open_read(std::string_view name) override;
  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  /// The files whose names start with `directory` and hold no separator
  /// after it, each by its last component as created. A directory that
  /// holds no file lists nothing.
  std::vector<std::string> list(std::string_view directory) override;

  /// Direct access for tests: puts or reads a whole file.
  void put(std::string_view name, std::string_view content);
  std::string get(std::string_view name) const;
  /// Every file, by the name it was created with.
  std::map<std::string, std::string> files() const;

 private:
  struct Entry {
    std::string name;  // as created
    std::string content;
  };
  static std::string key_for(std::string_view name);
  std::map<std::string, Entry> entries_;
};

}  // namespace wp

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace wp {

/// A disk that passes every operation on to another disk: the base of the
/// test doubles that change a few operations, which override those and
/// leave the rest to this.
class ForwardingDisk : public Disk {
 public:
  explicit ForwardingDisk(Disk& inner) : inner_(inner) {}

  bool exists(std::string_view name) override { return inner_.exists(name); }
  std::unique_ptr<ReadFile> open_read(std::string_view name) override { return inner_.open_read(name); }
  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override {
    return inner_.open_write(name, mode);
  }
  void remove(std::string_view name) override { inner_.remove(name); }
  void rename(std::string_view from, std::string_view to) override { inner_.rename(from, to); }
  std::unique_ptr<FileLock> try_lock(std::string_view name) override { return inner_.try_lock(name); }
  std::vector<std::string> entry_names(std::string_view directory) override {
    return inner_.entry_names(directory);
  }

 private:
  Disk& inner_;
};

}  // namespace wp

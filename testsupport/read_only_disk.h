#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "testsupport/memory_disk.h"

namespace wp::testing {

/// A disk in memory on which one file can be read but never opened for
/// writing (error 70), as a read-only file of the host would be.
class ReadOnlyFileDisk : public MemoryDisk {
 public:
  explicit ReadOnlyFileDisk(std::string name) : name_(std::move(name)) {}
  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override {
    if (name == name_) throw RunError(err::kPermissionDenied);
    return MemoryDisk::open_write(name, mode);
  }

 private:
  std::string name_;
};

}  // namespace wp::testing

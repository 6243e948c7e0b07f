#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "testsupport/memory_disk.h"

namespace wp::testing {

/// A disk in memory with room for `room` bytes of file content in all, as a
/// small file system has: a write that does not fit fails with 61 (disk
/// full) and writes nothing; a file renamed over another or removed gives its
/// room back.
class RoomLimitedDisk : public MemoryDisk {
 public:
  explicit RoomLimitedDisk(uint64_t room) : room_(room) {}

  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override;

  /// The most bytes that the files held together at any time since the
  /// last call of watch_from_now().
  uint64_t most_held() const { return most_held_; }
  /// Starts watching what the files hold from what they hold now.
  void watch_from_now() { most_held_ = bytes_held(); }

 private:
  class File;

  uint64_t room_;
  uint64_t most_held_ = 0;
};

}  // namespace wp::testing

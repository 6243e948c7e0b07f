/*
 * Puts a size limit on an in-memory disk by wrapping each file it opens for writing. A write is
 * first measured against what all files hold together, and only one that fits reaches the inner
 * file, after which the highest total is brought up to date.
 */
#include "testsupport/room_limited_disk.h"

#include <algorithm>
#include <utility>

#include "platform/run_error.h"

namespace wp::testing {

class RoomLimitedDisk::File : public WriteFile {
 public:
  File(RoomLimitedDisk& disk, std::unique_ptr<WriteFile> inner) : disk_(disk), inner_(std::move(inner)) {}
  void write(std::string_view bytes) override {
    // A write that fills the disk exactly still fits: with room for 10 and 8 held, 2 bytes pass
    // and 3 throw.
    if (disk_.bytes_held() + bytes.size() > disk_.room_) throw RunError(err::kDiskFull);
    inner_->write(bytes);
    disk_.most_held_ = std::max(disk_.most_held_, disk_.bytes_held());
  }
  uint64_t size() override { return inner_->size(); }
  void close() override { inner_->close(); }

 private:
  RoomLimitedDisk& disk_;
  std::unique_ptr<WriteFile> inner_;
};

std::unique_ptr<WriteFile> RoomLimitedDisk::open_write(std::string_view name, WriteMode mode) {
  return std::make_unique<File>(*this, MemoryDisk::open_write(name, mode));
}

}  // namespace wp::testing

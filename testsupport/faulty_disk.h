#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "testsupport/forwarding_disk.h"

namespace wp {

/// Wraps a disk and makes one chosen file operation fail, for tests that
/// prove a run survives a failure at every step. Operations are counted from
/// 1 in the order they happen: opens, reads, writes, sizes, closes, removes,
/// renames, lock attempts and directory listings (existence tests are not
/// counted and never fail).
class FaultyDisk : public ForwardingDisk {
 public:
  /// Told of every counted operation before it runs (and before it fails):
  /// its kind ("open_read", "open_write", "read", "write", "size", "close",
  /// "remove", "rename", "lock", "list") and the name of its file (for a
  /// rename, the old one; for a listing, the directory).
  using Observer = std::function<void(std::string_view operation, std::string_view file)>;

  /// How the chosen operation fails.
  enum class Fault {
    kAtOnce,      // it fails before it does anything
    kWritesPart,  // a write passes on the first half of its bytes, then fails,
                  // as a disk that fills up takes what fits; others fail at once
    kFillsDisk,   // as kWritesPart, and every later write fails at once: the disk stays full
  };

  explicit FaultyDisk(Disk& inner) : ForwardingDisk(inner) {}

  /// Makes operation number `operation` fail with `error_number`; 0 disarms.
  void fail_at(long operation, int error_number, Fault fault = Fault::kAtOnce) {
    fail_at_ = operation;
    error_number_ = error_number;
    fault_ = fault;
  }
  /// Tells `observer` of every operation from now on.
  void observe(Observer observer) { observer_ = std::move(observer); }
  /// How many operations have run so far.
  long operations() const { return count_; }
  /// True once the chosen operation has failed.
  bool fired() const { return fired_; }

  /// Counts one operation on `file`, throwing when it is the chosen one.
  void step(std::string_view operation, std::string_view file);
  /// Counts a write of `bytes` to `file` and passes on to `out` what the
  /// disk takes, throwing when the write fails.
  void write_step(WriteFile& out, std::string_view file, std::string_view bytes);

  std::unique_ptr<ReadFile> open_read(std::string_view name) override;
  std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::unique_ptr<FileLock> try_lock(std::string_view name) override;
  std::vector<std::string> entry_names(std::string_view directory) override;

 private:
  // Counts one operation on `file`; true when it is the chosen one.
  bool chosen(std::string_view operation, std::string_view file);

  Observer observer_;
  long count_ = 0;
  long fail_at_ = 0;
  int error_number_ = 0;
  Fault fault_ = Fault::kAtOnce;
  bool fired_ = false;
};

}  // namespace wp

/*
 * Counts file operations on the disk and on the files opened through it, and throws in place of
 * the one whose number was armed. The disk's methods step first and forward second, so an
 * operation that fails at once never reaches the inner disk. Opened files are wrapped with a
 * reference back to the disk, so they share its single count and must not outlive it.
 */
#include "testsupport/faulty_disk.h"

#include <string>

#include "platform/run_error.h"

namespace wp {

namespace {

class FaultyReadFile : public ReadFile {
 public:
  FaultyReadFile(FaultyDisk& disk, std::string_view name, std::unique_ptr<ReadFile> inner)
      : disk_(disk), name_(name), inner_(std::move(inner)) {}
  uint64_t size() override {
    disk_.step("size", name_);
    return inner_->size();
  }
  size_t read_at(uint64_t offset, char* buffer, size_t count) override {
    disk_.step("read", name_);
    return inner_->read_at(offset, buffer, count);
  }

 private:
  FaultyDisk& disk_;
  std::string name_;
  std::unique_ptr<ReadFile> inner_;
};

class FaultyWriteFile : public WriteFile {
 public:
  FaultyWriteFile(FaultyDisk& disk, std::string_view name, std::unique_ptr<WriteFile> inner)
      : disk_(disk), name_(name), inner_(std::move(inner)) {}
  void write(std::string_view bytes) override { disk_.write_step(*inner_, name_, bytes); }
  uint64_t size() override {
    disk_.step("size", name_);
    return inner_->size();
  }
  void close() override {
    // When this step throws, the inner file stays unclosed, so whatever it does on destruction
    // without a close applies.
    disk_.step("close", name_);
    inner_->close();
  }

 private:
  FaultyDisk& disk_;
  std::string name_;
  std::unique_ptr<WriteFile> inner_;
};

}  // namespace

bool FaultyDisk::chosen(std::string_view operation, std::string_view file) {
  if (observer_) observer_(operation, file);
  // Counting before comparing makes the first operation number 1, so a fail_at_ of 0 matches
  // nothing. The count is not restarted by arming: after 5 operations, arming number 7 fails the
  // second one from there.
  ++count_;
  if (count_ != fail_at_) return false;
  fired_ = true;
  return true;
}

void FaultyDisk::step(std::string_view operation, std::string_view file) {
  if (chosen(operation, file)) throw RunError(error_number_);
}

void FaultyDisk::write_step(WriteFile& out, std::string_view file, std::string_view bytes) {
  // The chosen operation need not be a write: once a close or an open has fired under kFillsDisk,
  // later writes are refused too, though still counted and observed.
  const bool full = fired_ && fault_ == Fault::kFillsDisk;
  if (chosen("write", file)) {
    // The half is rounded down: of 5 bytes 2 are passed on, of 1 byte none.
    if (fault_ != Fault::kAtOnce) out.write(bytes.substr(0, bytes.size() / 2));
    throw RunError(error_number_);
  }
  if (full) throw RunError(error_number_);
  out.write(bytes);
}

std::unique_ptr<ReadFile> FaultyDisk::open_read(std::string_view name) {
  step("open_read", name);
  return std::make_unique<FaultyReadFile>(*this, name, ForwardingDisk::open_read(name));
}

std::unique_ptr<WriteFile> FaultyDisk::open_write(std::string_view name, WriteMode mode) {
  step("open_write", name);
  return std::make_unique<FaultyWriteFile>(*this, name, ForwardingDisk::open_write(name, mode));
}

void FaultyDisk::remove(std::string_view name) {
  step("remove", name);
  ForwardingDisk::remove(name);
}

void FaultyDisk::rename(std::string_view from, std::string_view to) {
  step("rename", from);
  ForwardingDisk::rename(from, to);
}

std::unique_ptr<FileLock> FaultyDisk::try_lock(std::string_view name) {
  step("lock", name);
  return ForwardingDisk::try_lock(name);
}

std::vector<std::string> FaultyDisk::entry_names(std::string_view directory) {
  step("list", directory);
  return ForwardingDisk::entry_names(directory);
}

}  // namespace wp

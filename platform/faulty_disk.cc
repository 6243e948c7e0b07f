/*
 * Passes calls on to another disk and makes a chosen one of them fail. The disk and the files
 * opened through it share one count, kept by step(), so a failure can fall on an open, a read, a
 * write or a close alike. Each call steps before it passes on, so the failing one never reaches
 * the inner disk.
 */
#include "platform/faulty_disk.h"

#include "platform/run_error.h"

namespace wp {

namespace {

class FaultyReadFile : public ReadFile {
 public:
  // Holds the disk by reference, so the disk must outlive its open files.
  FaultyReadFile(FaultyDisk& disk, std::unique_ptr<ReadFile> inner) : disk_(disk), inner_(std::move(inner)) {}
  uint64_t size() override {
    disk_.step();
    return inner_->size();
  }
  size_t read_at(uint64_t offset, char* buffer, size_t count) override {
    disk_.step();
    return inner_->read_at(offset, buffer, count);
  }

 private:
  FaultyDisk& disk_;
  std::unique_ptr<ReadFile> inner_;
};

class FaultyWriteFile : public WriteFile {
 public:
  FaultyWriteFile(FaultyDisk& disk, std::unique_ptr<WriteFile> inner) : disk_(disk), inner_(std::move(inner)) {}
  void write(std::string_view bytes) override {
    disk_.step();
    inner_->write(bytes);
  }
  uint64_t size() override {
    disk_.step();
    return inner_->size();
  }
  void close() override {
    // When this throws, the inner file is not closed; destroying it then cuts the file back, as
    // WriteFile promises.
    disk_.step();
    inner_->close();
  }

 private:
  FaultyDisk& disk_;
  std::unique_ptr<WriteFile> inner_;
};

}  // namespace

void FaultyDisk::step() {
  ++count_;
  // Equality makes the failure a single one: with fail_at_ at 3, calls 1 and 2 pass, call 3 throws
  // and call 4 passes again.
  if (count_ == fail_at_) {
    fired_ = true;
    throw RunError(error_number_);
  }
}

std::unique_ptr<ReadFile> FaultyDisk::open_read(std::string_view name) {
  step();
  return std::make_unique<FaultyReadFile>(*this, inner_.open_read(name));
}

std::unique_ptr<WriteFile> FaultyDisk::open_write(std::string_view name, WriteMode mode) {
  // Comes before the inner open, which may empty an existing file: a failed open leaves the old
  // text whole.
  step();
  return std::make_unique<FaultyWriteFile>(*this, inner_.open_write(name, mode));
}

void FaultyDisk::remove(std::string_view name) {
  step();
  inner_.remove(name);
}

void FaultyDisk::rename(std::string_view from, std::string_view to) {
  step();
  inner_.rename(from, to);
}

std::vector<std::string> FaultyDisk::list(std::string_view directory) {
  step();
  return inner_.list(directory);
}

}  // namespace wp

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

/// A file open for reading. Every operation throws RunError on failure.
class ReadFile {
 public:
  virtual ~ReadFile() = default;
  /// Length of the file in bytes when it was opened.
  virtual uint64_t size() = 0;
  /// Reads up to `count` bytes at `offset` into `buffer`; returns how many
  /// were read (fewer only at the end of the file).
  virtual size_t read_at(uint64_t offset, char* buffer, size_t count) = 0;
};

/// A file open for writing. Writes may be buffered until close(). What is
/// written is all or nothing: when a write or the close fails, or the file is
/// destroyed without close(), the file is cut back to the length the open
/// left it at (empty when created or emptied, its old length when appended
/// to), so that a full disk never leaves part of a text behind. A missing
/// file that the open created stays, empty.
class WriteFile {
 public:
  virtual ~WriteFile() = default;
  virtual void write(std::string_view bytes) = 0;
  /// Length of the file in bytes, including what was written so far.
  virtual uint64_t size() = 0;
  /// Writes out everything buffered and closes; throws on failure.
  virtual void close() = 0;
};

/// An exclusive lock held on a file; destroying it releases the lock.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class WriteMode {
  kCreate,  // create or truncate
  kAppend,  // append, creating a missing file
};

/// The file services the programs use. Names are the host's DOS-style names
/// (backslashes, any letter case, optional drive prefix); each implementation
/// maps them onto its own store. Failures throw RunError with the host's
/// error number (53 not found, 70 permission denied, 61 disk full, ...).
class Disk {
 public:
  virtual ~Disk() = default;
  /// True when `name` names an existing file (a directory is no file).
  virtual bool exists(std::string_view name) = 0;
  virtual std::unique_ptr<ReadFile> open_read(std::string_view name) = 0;
  virtual std::unique_ptr<WriteFile> open_write(std::string_view name, WriteMode mode) = 0;
  virtual void remove(std::string_view name) = 0;
  /// Renames `from` to `to`, replacing an existing `to` in one step.
  virtual void rename(std::string_view from, std::string_view to) = 0;
  /// Takes the exclusive advisory lock of the file `name`, which is created
  /// empty when missing and left in place. Tries once and returns nullptr
  /// when another holder has the lock: another process, or another lock of
  /// this one. Throws when the file cannot be opened or locked.
  virtual std::unique_ptr<FileLock> try_lock(std::string_view name) = 0;
  /// The names of the entries of the directory `directory` (its host text:
  /// "" for the current one, else ending in a backslash or slash), as they
  /// are written there; directories may be among them. Throws when the
  /// directory cannot be read (76 when there is none).
  virtual std::vector<std::string> entry_names(std::string_view directory) = 0;
};

}  // namespace wp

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

/// A file open for writing. Writes may be buffered until close(); a file
/// destroyed without close() is closed quietly, dropping any failure.
class WriteFile {
 public:
  virtual ~WriteFile() = default;
  virtual void write(std::string_view bytes) = 0;
  /// Length of the file in bytes, including what was written so far.
  virtual uint64_t size() = 0;
  /// Writes out everything buffered and closes; throws on failure.
  virtual void close() = 0;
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
  /// The names of the files (not the directories) in the directory
  /// `directory`: a host directory text that names files when put in front
  /// of their names, as the WP directory text does ("" is the current
  /// directory). In no set order; each name put behind `directory` names
  /// its file. Throws 76 when the directory is missing.
  virtual std::vector<std::string> list(std::string_view directory) = 0;
};

}  // namespace wp

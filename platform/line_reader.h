#pragma once

#include <cstdint>
#include <string>

#include "platform/disk.h"

namespace wp {

/// The byte that ends a text file; what follows it is never read.
inline constexpr char kEndOfFileMark = 26;

/// Reads a text file line by line in the host's convention, widened for
/// files written on Linux: a line ends at CR, at CR LF, or at an LF that
/// follows no CR; NUL bytes are dropped; byte 26 ends the file.
class LineReader {
 public:
  explicit LineReader(ReadFile& file);

  /// True when no line is left (end of file, or byte 26 next).
  bool at_end();
  /// The next line without its line end. Throws RunError 62 at the end.
  std::string read_line();

 private:
  // The next byte, or -1 at the end of the file.
  int peek();
  void advance() { ++position_; }

  ReadFile& file_;
  std::string buffer_;
  uint64_t buffer_start_ = 0;
  uint64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace wp

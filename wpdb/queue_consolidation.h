#pragma once

#include <string>
#include <string_view>

#include "platform/disk.h"

namespace wp {

/// Writes to `out` the consolidated messages of the queue files: every record
/// line (one that begins with "C~" and is longer than 10 characters) of the
/// texts it takes, in turn, in messages that each begin with `header` and end
/// with the line "/EX", each message ending right after the record line that
/// takes its record lines to 2000 characters or more. The texts are read in
/// the host's line convention: a line ends at CR, CR LF or LF, NUL bytes are
/// dropped, and byte 26 ends the text. The record lines go out with CR LF.
class QueueConsolidation {
 public:
  /// Writes the header of the first message.
  QueueConsolidation(WriteFile& out, std::string header);

  /// Takes the next block of the current text; a line may go on from one
  /// block to the next.
  void take(std::string_view block);
  /// Takes the whole file `in` as a text of its own.
  void take_file(ReadFile& in);
  /// Ends the current text. Its last line, when it has no line end, is no
  /// record but what an interrupted write left.
  void end_text();
  /// Ends the last message.
  void finish();

 private:
  // Takes the lines of `text` that end in it; at the `last` block of a text
  // it takes everything. Returns how much of `text` it took: the rest is a
  // line that the next block goes on with.
  size_t take_lines(std::string_view text, bool last);
  // Keeps `line` when it is a record line once its NUL bytes are dropped.
  void keep_without_nul(std::string_view line);
  // Counts a record line of `length` characters into the current message.
  void count(size_t length);
  // Writes out the record lines that go out as they stand in the text.
  void write_unchanged();

  WriteFile& out_;
  const std::string header_;
  const std::string message_break_;
  size_t counter_ = 0;       // characters of record lines in the current message
  std::string carried_;      // the start of a line that the next block goes on with
  bool text_ended_ = false;  // byte 26 met: the rest of the text is not read
  // Record lines with their CR LF, as they stand in the text, not yet written.
  const char* unchanged_begin_ = nullptr;
  const char* unchanged_end_ = nullptr;
};

}  // namespace wp

#pragma once

#include <random>
#include <string>

namespace wp::testing {

/// The consolidation of `text` as the flush made it before it was done in
/// one pass: every line read with the line reader, its record lines packed
/// into messages that begin with `header`. What the queue tests compare with.
std::string consolidated_by_line_reader(const std::string& text, const std::string& header);

/// `text` as far as the consolidation reads it as one text: up to a byte 26,
/// and without a last line that has no line end.
std::string as_read(std::string text);

/// A piece of a queue file: a record line, a short one, a message header
/// line, "/EX", an empty line, a long line, one with a NUL byte.
std::string any_queue_line(std::mt19937& random);
/// Any of the line ends a text may have: CR LF (most often), CR, LF, LF CR,
/// or a CR and a LF with a NUL byte between them.
std::string any_line_end(std::mt19937& random);

/// A text such as SOLVEN.OUT may hold, in any state: up to `lines` lines of
/// any_queue_line with any_line_end, now and then an unended last line and
/// a byte 26 somewhere.
std::string any_queue_file(std::mt19937& random, int lines);

}  // namespace wp::testing

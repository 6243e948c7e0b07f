#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace wp::admin {

/// How a line of a bucket file ends.
enum class LineEnd { kCrLf, kCr, kLf, kNone };

/// What a line of a bucket file is.
enum class LineKind {
  kRecord,  // begins with "C~" and has a home BBS field
  kEmpty,
  kNotRecord,
};

/// A line of a bucket file. Lines are split as the programs split them: a
/// line ends at CR LF, at a CR alone or at an LF alone.
struct BucketLine {
  std::string_view text;  // without its line end
  size_t number = 0;      // counted from 1
  size_t start = 0;       // where it starts in the bucket text
  size_t after = 0;       // just after its line end
  LineEnd end = LineEnd::kNone;
  LineKind kind = LineKind::kNotRecord;
};

/// The line of `content` that starts at `start` (below its size), the
/// `number`th.
BucketLine line_at(std::string_view content, size_t start, size_t number);
/// The same without its kind (kNotRecord), for a caller that learns it
/// from the line's fields.
BucketLine line_text_at(std::string_view content, size_t start, size_t number);

/// Calls `visit` with each line of a bucket text in order: an empty text
/// has none, and a text ending in a line end has no empty line after it.
/// Nothing is kept from one line to the next.
template <typename Visit>
void for_each_line(std::string_view content, Visit visit) {
  size_t number = 0;
  for (size_t start = 0; start < content.size();) {
    const BucketLine line = line_at(content, start, ++number);
    visit(line);
    start = line.after;
  }
}

/// The lines of a bucket text, as for_each_line gives them.
std::vector<BucketLine> bucket_lines(std::string_view content);
/// The same into `lines`, whose memory is used again.
void split_lines(std::string_view content, std::vector<BucketLine>& lines);

/// What a line of this text is.
LineKind line_kind(std::string_view text);

/// The record key of a record line: the text before its first space.
std::string_view line_key(std::string_view text);

}  // namespace wp::admin

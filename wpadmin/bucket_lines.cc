/*
 * Cuts a bucket text into lines and tells what each one is. stored_line_at finds the borders,
 * line_text_at turns them into a line, and line_at adds the kind. The text of a line is a view
 * into the content, so the content must outlive the lines and stay unchanged.
 */
#include "wpadmin/bucket_lines.h"

#include "wpdb/stored_line.h"

namespace wp::admin {

LineKind line_kind(std::string_view text) {
  if (text.empty()) return LineKind::kEmpty;
  if (!text.starts_with("C~") || home_field(text).empty()) return LineKind::kNotRecord;
  return LineKind::kRecord;
}

// Without a space, find gives npos and the whole text is the key.
std::string_view line_key(std::string_view text) { return text.substr(0, text.find(' ')); }

BucketLine line_text_at(std::string_view content, size_t start, size_t number) {
  const StoredLine stored = stored_line_at(content, start);
  BucketLine line;
  line.text = content.substr(stored.start, stored.end - stored.start);
  line.number = number;
  line.start = stored.start;
  line.after = stored.after;
  // The length of the line end tells which it is: 0 at the end of a text without one, 2 for CR LF.
  // A length of 1 leaves CR or LF, so the byte itself decides.
  switch (stored.after - stored.end) {
    case 0:
      line.end = LineEnd::kNone;
      break;
    case 2:
      line.end = LineEnd::kCrLf;
      break;
    default:
      line.end = content[stored.end] == '\r' ? LineEnd::kCr : LineEnd::kLf;
      break;
  }
  return line;
}

BucketLine line_at(std::string_view content, size_t start, size_t number) {
  BucketLine line = line_text_at(content, start, number);
  line.kind = line_kind(line.text);
  return line;
}

std::vector<BucketLine> bucket_lines(std::string_view content) {
  std::vector<BucketLine> lines;
  split_lines(content, lines);
  return lines;
}

void split_lines(std::string_view content, std::vector<BucketLine>& lines) {
  lines.clear();
  for_each_line(content, [&](const BucketLine& line) { lines.push_back(line); });
}

}  // namespace wp::admin

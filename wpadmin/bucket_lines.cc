#include "wpadmin/bucket_lines.h"

#include "wpdb/stored_line.h"

namespace wp::admin {

LineKind line_kind(std::string_view text) {
  if (text.empty()) return LineKind::kEmpty;
  if (!text.starts_with("C~") || home_field(text).empty()) return LineKind::kNotRecord;
  return LineKind::kRecord;
}

std::string_view line_key(std::string_view text) { return text.substr(0, text.find(' ')); }

std::vector<BucketLine> bucket_lines(std::string_view content) {
  std::vector<BucketLine> lines;
  split_lines(content, lines);
  return lines;
}

void split_lines(std::string_view content, std::vector<BucketLine>& lines) {
  lines.clear();
  for (size_t start = 0; start < content.size();) {
    const StoredLine line = stored_line_at(content, start);
    BucketLine& added = lines.emplace_back();
    added.text = content.substr(line.start, line.end - line.start);
    added.number = lines.size();
    added.start = line.start;
    added.after = line.after;
    const std::string_view end = content.substr(line.end, line.after - line.end);
    added.end = end == "\r\n" ? LineEnd::kCrLf : end == "\r" ? LineEnd::kCr : end == "\n" ? LineEnd::kLf : LineEnd::kNone;
    added.kind = line_kind(added.text);
    start = line.after;
  }
}

}  // namespace wp::admin

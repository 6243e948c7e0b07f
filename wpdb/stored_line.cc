#include "wpdb/stored_line.h"

#include "frame/text.h"
#include "platform/line_end.h"
#include "wpdb/record.h"

namespace wp {

namespace {

// Removes characters with codes up to 32 from the end, one at a time.
std::string strip_controls_at_end(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  return text;
}

// The 1-based position of the first field tag ("N~") that stands after a
// space, as every field but the call does; 0 when there is none. A tag glued
// to other text ("XL~Y") belongs to some field's value.
long field_tag_at(std::string_view line, std::string_view tag) {
  long at = find_text(line, " " + std::string(tag));
  return at == 0 ? 0 : at + 1;
}

// " " and the text from the first `tag` to the first space after it, when
// that tag stands after position 3 of `line` (which ends with a space).
std::string kept_word(std::string_view line, std::string_view tag) {
  long at = field_tag_at(line, tag);
  if (at <= 3) return {};
  long space = find_text(line, " ", at);
  return strip_controls_at_end(" " + mid(line, at, space - at));
}

}  // namespace

StoredLine stored_line_at(std::string_view bucket_text, size_t start) {
  StoredLine line;
  line.start = start;
  const size_t end = find_line_end(bucket_text, start);
  if (end >= bucket_text.size()) {
    line.end = line.after = bucket_text.size();
    return line;
  }
  line.end = end;
  line.after = end + 1;
  if (bucket_text[end] == '\r' && line.after < bucket_text.size() && bucket_text[line.after] == '\n')
    ++line.after;
  return line;
}

HostNumber stored_date(std::string_view line) {
  size_t tag = line.find("O~");
  size_t from = tag == std::string_view::npos ? 1 : tag + 2;
  return date_number(from >= line.size() ? std::string_view() : line.substr(from, 7));
}

KeptFields kept_fields(std::string_view line) {
  // The line as the kept fields are read from it: up to its LF, then one space.
  std::string text(line.substr(0, line.find('\n')));
  text += ' ';
  KeptFields kept;
  kept.name = kept_word(text, "N~");
  kept.zip = kept_word(text, "Z~");
  long at = field_tag_at(text, "L~");
  if (at > 5) kept.location = strip_controls_at_end(mid(text, at - 1));
  return kept;
}

}  // namespace wp

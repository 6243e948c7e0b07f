#include "wpdb/stored_line.h"

#include "frame/number.h"
#include "frame/text.h"

namespace wp {

namespace {

// Removes characters with codes up to 32 from the end, one at a time.
std::string strip_controls_at_end(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  return text;
}

// " " and the text from the first `tag` to the first space after it, when
// that tag stands after position 3 of `line` (which ends with a space).
std::string kept_word(std::string_view line, std::string_view tag) {
  long at = find_text(line, tag);
  if (at <= 3) return {};
  long space = find_text(line, " ", at);
  return strip_controls_at_end(" " + mid(line, at, space - at));
}

}  // namespace

StoredLine stored_line_at(std::string_view bucket_text, size_t start) {
  StoredLine line;
  line.start = start;
  size_t end = bucket_text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    line.end = line.after = bucket_text.size();
    return line;
  }
  line.end = end;
  line.after = end + 1;
  if (bucket_text[end] == '\r' && line.after < bucket_text.size() && bucket_text[line.after] == '\n')
    ++line.after;
  return line;
}

float stored_date(std::string_view line) {
  return read_number(mid(line, find_text(line, "O~") + 2, 7));
}

KeptFields kept_fields(std::string_view line) {
  // The line as the kept fields are read from it: up to its LF, then one space.
  std::string text(line.substr(0, line.find('\n')));
  text += ' ';
  KeptFields kept;
  kept.name = kept_word(text, "N~");
  kept.zip = kept_word(text, "Z~");
  long at = find_text(text, "L~");
  if (at > 5) kept.location = strip_controls_at_end(mid(text, at - 1));
  return kept;
}

}  // namespace wp

#include "wpdb/stored_line.h"

#include <algorithm>
#include <iterator>

#include "platform/line_end.h"

namespace wp {

namespace {

// Takes bytes with codes up to 32 off the end.
std::string_view strip_controls_at_end(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

// The tags of the fields after the call, and the first place where each may
// stand: the space before a tag at 0-based position s is kept from s = 2 on
// (s = 4 for the location), which leaves out a tag inside a key of one or
// two characters ("C~N~X" reads no name).
struct TagRule {
  char letter;
  size_t first_space;
  std::string_view StoredFieldViews::*field;
};
constexpr TagRule kTags[] = {
    {'Q', 2, &StoredFieldViews::home}, {'O', 2, &StoredFieldViews::date}, {'E', 2, &StoredFieldViews::expiry},
    {'N', 2, &StoredFieldViews::name}, {'Z', 2, &StoredFieldViews::zip},  {'L', 4, &StoredFieldViews::location},
};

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

float stored_date(std::string_view line) {
  size_t tag = line.find("O~");
  size_t from = tag == std::string_view::npos ? 1 : tag + 2;
  return date_number(from >= line.size() ? std::string_view() : line.substr(from, 7));
}

StoredFieldViews stored_field_views(std::string_view line) {
  line = line.substr(0, line.find('\n'));
  StoredFieldViews views;
  views.call = line.substr(0, line.find(' '));
  // The first space followed by each tag, found in one pass over the spaces.
  size_t first[std::size(kTags)];
  std::fill(std::begin(first), std::end(first), std::string_view::npos);
  size_t missing = std::size(kTags);
  for (size_t space = line.find(' '); space != std::string_view::npos && missing > 0;
       space = line.find(' ', space + 1)) {
    if (space + 2 >= line.size() || line[space + 2] != '~') continue;
    for (size_t i = 0; i < std::size(kTags); ++i) {
      if (kTags[i].letter != line[space + 1] || first[i] != std::string_view::npos) continue;
      first[i] = space;
      --missing;
    }
  }
  for (size_t i = 0; i < std::size(kTags); ++i) {
    const TagRule& tag = kTags[i];
    if (first[i] == std::string_view::npos || first[i] < tag.first_space) continue;
    const size_t end = tag.letter == 'L' ? line.size() : std::min(line.find(' ', first[i] + 1), line.size());
    views.*tag.field = strip_controls_at_end(line.substr(first[i], end - first[i]));
  }
  return views;
}

RecordFields stored_fields(std::string_view line) {
  const StoredFieldViews views = stored_field_views(line);
  return {std::string(views.call), std::string(views.home),     std::string(views.date),
          std::string(views.expiry), std::string(views.name), std::string(views.zip),
          std::string(views.location)};
}

KeptFields kept_fields(std::string_view line) {
  const StoredFieldViews views = stored_field_views(line);
  return {std::string(views.name), std::string(views.zip), std::string(views.location)};
}

}  // namespace wp

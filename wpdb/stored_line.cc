#include "wpdb/stored_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/byte_scan.h"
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
    {'Q', 2, &StoredFieldViews::home},
    {'O', 2, &StoredFieldViews::date},
    {'E', 2, &StoredFieldViews::expiry},
    {'N', 2, &StoredFieldViews::name},
    {'Z', 2, &StoredFieldViews::zip},
    {'L', 4, &StoredFieldViews::location},
};

// The index in kTags of the tag of each letter, -1 for other bytes.
constexpr std::array<int8_t, 256> kTagOf = [] {
  std::array<int8_t, 256> tags{};
  tags.fill(-1);
  for (size_t i = 0; i < std::size(kTags); ++i)
    tags[static_cast<unsigned char>(kTags[i].letter)] = static_cast<int8_t>(i);
  return tags;
}();

// The field text of `tag` whose space stands at `space` of `line` (cut at
// its LF), when the next space after it is at `next_space` (the end of the
// line when none); "" when it stands too early to count.
std::string_view field_at(std::string_view line, size_t space, size_t next_space, const TagRule& tag) {
  if (space < tag.first_space) return {};
  const size_t end = tag.letter == 'L' ? line.size() : next_space;
  return strip_controls_at_end(std::string_view(line.data() + space, end - space));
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

StoredFieldViews stored_field_views(std::string_view line) {
  constexpr size_t kNone = std::string_view::npos;
  line = line.substr(0, line.find('\n'));
  // One pass over the spaces, for the first space followed by each tag and
  // the space after it: this runs for every line of the database.
  size_t first[std::size(kTags)];
  size_t next[std::size(kTags)];
  std::fill(std::begin(first), std::end(first), kNone);
  std::fill(std::begin(next), std::end(next), line.size());
  size_t first_space = kNone;
  int open = -1;  // the tag just found, whose text runs to the next space
  for_each_byte(line, ' ', [&](size_t at) {
    if (first_space == kNone) first_space = at;
    if (open >= 0) next[open] = at;
    open = -1;
    if (at + 2 >= line.size() || line[at + 2] != '~') return;
    const int tag = kTagOf[static_cast<unsigned char>(line[at + 1])];
    if (tag < 0 || first[tag] != kNone) return;
    first[tag] = at;
    open = tag;
  });
  StoredFieldViews views;
  views.call = line.substr(0, first_space);
  // Each field set where its member is known at compile time.
  [&]<size_t... kTag>(std::index_sequence<kTag...>) {
    ((first[kTag] != kNone
          ? void(views.*kTags[kTag].field = field_at(line, first[kTag], next[kTag], kTags[kTag]))
          : void()),
     ...);
  }
  (std::make_index_sequence<std::size(kTags)>());
  return views;
}

std::string_view home_field(std::string_view line) {
  line = line.substr(0, line.find('\n'));
  const size_t space = line.find(" Q~");
  if (space == std::string_view::npos) return {};
  return field_at(line, space, std::min(line.find(' ', space + 1), line.size()), kTags[kTagOf['Q']]);
}

RecordFields stored_fields(std::string_view line) {
  const StoredFieldViews views = stored_field_views(line);
  return {std::string(views.call),
          std::string(views.home),
          std::string(views.date),
          std::string(views.expiry),
          std::string(views.name),
          std::string(views.zip),
          std::string(views.location)};
}

KeptFields kept_fields(std::string_view line) {
  const StoredFieldViews views = stored_field_views(line);
  return {std::string(views.name), std::string(views.zip), std::string(views.location)};
}

}  // namespace wp

#include "msgupdate/route_lookup.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "frame/text.h"
#include "platform/file_ops.h"
#include "platform/fnv_hash.h"
#include "platform/line_end.h"

namespace wp {
namespace {

constexpr size_t kLongestShortValue = 6;
constexpr size_t kRouteWindow = 60;

// Where an entry's home BBS value stands: after the first "Q~" of the record
// text, which is the home BBS tag unless the call sign itself holds a "Q~",
// and up to the next space or the end of that field text.
struct HomeValue {
  std::string* field;
  size_t tag;  // position of "Q~" in *field
  size_t end;
  std::string_view text() const { return std::string_view(*field).substr(tag + 2, end - tag - 2); }
};

std::optional<HomeValue> home_value(RecordFields& fields) {
  std::string* field = fields.call.find("Q~") != std::string::npos ? &fields.call : &fields.home;
  size_t tag = field->find("Q~");
  if (tag == std::string::npos) return std::nullopt;
  size_t end = std::min(field->find(' ', tag + 2), field->size());
  return HomeValue{field, tag, end};
}

// FNV-1a: the values are at most six bytes, too short for the general hash
// to pay, and every line of the file asks for one.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return fnv_hash(text); }
};

// The entries still to be looked up, by their home BBS value. Most line
// starts of the file hold none of the values; a filter answers those with a
// bit test instead of a look-up in the map.
class PendingValues {
 public:
  void add(std::string_view value, size_t entry) {
    entries_[std::string(value)].push_back(entry);
    filter_[bit(value)] = true;  // stays set once the value is taken: the filter only passes too much
  }

  /// The held copy of `value` when it is pending, else null.
  const std::string* find(std::string_view value) const {
    if (!filter_[bit(value)]) return nullptr;
    auto found = entries_.find(value);
    return found == entries_.end() ? nullptr : &found->first;
  }

  /// The entries waiting for the pending `value`, no longer pending.
  std::vector<size_t> take(std::string_view value) {
    auto found = entries_.find(value);
    std::vector<size_t> entries = std::move(found->second);
    entries_.erase(found);
    return entries;
  }

 private:
  static constexpr size_t kFilterBits = 1 << 16;
  static size_t bit(std::string_view value) { return TextHash()(value) & (kFilterBits - 1); }

  std::unordered_map<std::string, std::vector<size_t>, TextHash, std::equal_to<>> entries_;
  std::vector<bool> filter_ = std::vector<bool>(kFilterBits);
};

void add_if_short(PendingValues& pending, std::vector<RecordFields>& table, size_t entry) {
  std::optional<HomeValue> value = home_value(table[entry]);
  if (!value || value->text().empty() || value->text().size() > kLongestShortValue) return;
  pending.add(value->text(), entry);
}

bool ends_value(char c) { return c == ' ' || c == '.' || c == '\r' || c == '\n'; }

// The first place of each pending value in `chunk` where it starts a line
// (after optional spaces) and is followed by a space, ".", CR, LF or the end
// of the chunk, the chunk read upper-cased. One pass: at each line start
// every short enough text is a candidate value.
std::unordered_map<std::string_view, size_t, TextHash> first_places(std::string_view chunk,
                                                                    const PendingValues& pending) {
  std::unordered_map<std::string_view, size_t, TextHash> places;
  LineEndWalk line_ends(chunk);
  char candidate[kLongestShortValue];
  size_t line = 0;
  while (line < chunk.size()) {
    size_t start = line;
    while (start < chunk.size() && chunk[start] == ' ') ++start;
    for (size_t length = 1; length <= kLongestShortValue && start + length <= chunk.size(); ++length) {
      candidate[length - 1] = upper(chunk[start + length - 1]);
      size_t after = start + length;
      if (after < chunk.size() && !ends_value(chunk[after])) continue;
      if (const std::string* value = pending.find(std::string_view(candidate, length)))
        places.try_emplace(*value, start);
    }
    size_t line_end = line_ends.next(start);
    if (line_end == std::string_view::npos) break;
    line = line_end + 1;
    // The LF of a CR LF starts no value: no home value holds a line end.
    if (chunk[line_end] == '\r' && line < chunk.size() && chunk[line] == '\n') ++line;
  }
  return places;
}

// "Q~" and the route that stands at `place`, upper-cased: the non-space
// characters of the window, up to a CR, an LF, or a space after a ".".
std::string route_text(std::string_view chunk, size_t place) {
  std::string route = "Q~";
  bool dot_seen = false;
  for (char c : chunk.substr(place, kRouteWindow)) {
    if (c == '.') dot_seen = true;
    if ((c == ' ' && dot_seen) || c == '\r' || c == '\n') break;
    if (c != ' ') route += upper(c);
  }
  return route;
}

// Rewrites every pending entry whose value `chunk` holds. An entry is
// rewritten at most once per chunk; one whose value stays short is pending
// again for the chunks that follow.
void search_chunk(std::string_view chunk, std::vector<RecordFields>& table, PendingValues& pending) {
  struct Found {
    std::vector<size_t> entries;
    std::string route;
  };
  std::vector<Found> found;
  for (const auto& [value, place] : first_places(chunk, pending))
    found.push_back({pending.take(value), route_text(chunk, place)});
  for (const Found& f : found) {
    for (size_t entry : f.entries) {
      HomeValue value = *home_value(table[entry]);
      value.field->replace(value.tag, value.end - value.tag, f.route);
      add_if_short(pending, table, entry);
    }
  }
}

}  // namespace

void look_up_routes(Disk& disk, std::string_view path, std::vector<RecordFields>& table) {
  if (!disk.exists(path)) {
    disk.open_write(path, WriteMode::kAppend)->close();  // created empty: nothing to find
    return;
  }
  std::unique_ptr<ReadFile> file = disk.open_read(path);
  PendingValues pending;
  for (size_t entry = 0; entry < table.size(); ++entry) add_if_short(pending, table, entry);

  const uint64_t size = file->size();
  uint64_t start = 0;
  while (start < size) {
    std::string bytes = read_bytes(*file, start, static_cast<size_t>(std::min<uint64_t>(kLookupChunkSize, size - start)));
    if (bytes.empty()) break;
    const bool last = start + bytes.size() >= size;
    // The chunk: from its first character of code 32 or more through its
    // last line feed, read upper-cased.
    size_t last_line_feed = bytes.rfind('\n');
    size_t lead = 0;
    while (lead < bytes.size() && static_cast<unsigned char>(bytes[lead]) < 32) ++lead;
    if (last_line_feed != std::string::npos && lead < last_line_feed)
      search_chunk(std::string_view(bytes).substr(lead, last_line_feed + 1 - lead), table, pending);
    if (last) break;
    // The next chunk starts after that line feed; a stretch without one is
    // passed over whole.
    start += last_line_feed != std::string::npos ? last_line_feed + 1 : bytes.size();
  }
}

}  // namespace wp

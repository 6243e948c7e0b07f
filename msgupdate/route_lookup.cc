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
  size_t operator()(std::string_view text) const {
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<size_t>(hash);
  }
};

// The entries still to be looked up, by their home BBS value.
using PendingValues = std::unordered_map<std::string, std::vector<size_t>, TextHash, std::equal_to<>>;

void add_if_short(PendingValues& pending, std::vector<RecordFields>& table, size_t entry) {
  std::optional<HomeValue> value = home_value(table[entry]);
  if (!value || value->text().empty() || value->text().size() > kLongestShortValue) return;
  pending[std::string(value->text())].push_back(entry);
}

bool ends_value(char c) { return c == ' ' || c == '.' || c == '\r' || c == '\n'; }

// The first place of each pending value in `chunk` where it starts a line
// (after optional spaces) and is followed by a space, ".", CR, LF or the end
// of the chunk. One pass: at each line start every short enough text is a
// candidate value.
std::unordered_map<std::string_view, size_t, TextHash> first_places(std::string_view chunk,
                                                                    const PendingValues& pending) {
  std::unordered_map<std::string_view, size_t, TextHash> places;
  size_t line = 0;
  while (line < chunk.size()) {
    size_t start = std::min(chunk.find_first_not_of(' ', line), chunk.size());
    for (size_t length = 1; length <= kLongestShortValue && start + length <= chunk.size(); ++length) {
      size_t after = start + length;
      if (after < chunk.size() && !ends_value(chunk[after])) continue;
      auto found = pending.find(chunk.substr(start, length));
      if (found != pending.end()) places.try_emplace(found->first, start);
    }
    size_t line_end = find_line_end(chunk, start);
    if (line_end == std::string_view::npos) break;
    line = line_end + 1;
  }
  return places;
}

// "Q~" and the route that stands at `place`: the non-space characters of
// the window, up to a CR, an LF, or a space after a ".".
std::string route_text(std::string_view chunk, size_t place) {
  std::string route = "Q~";
  bool dot_seen = false;
  for (char c : chunk.substr(place, kRouteWindow)) {
    if (c == '.') dot_seen = true;
    if ((c == ' ' && dot_seen) || c == '\r' || c == '\n') break;
    if (c != ' ') route += c;
  }
  return route;
}

// Rewrites every pending entry whose value the prepared `chunk` holds. An
// entry is rewritten at most once per chunk; one whose value stays short is
// pending again for the chunks that follow.
void search_chunk(std::string_view chunk, std::vector<RecordFields>& table, PendingValues& pending) {
  struct Found {
    std::vector<size_t> entries;
    std::string route;
  };
  std::vector<Found> found;
  for (const auto& [value, place] : first_places(chunk, pending)) {
    auto waiting = pending.find(value);
    found.push_back({std::move(waiting->second), route_text(chunk, place)});
    pending.erase(waiting);
  }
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
    // last line feed.
    size_t last_line_feed = bytes.rfind('\n');
    size_t lead = 0;
    while (lead < bytes.size() && static_cast<unsigned char>(bytes[lead]) < 32) ++lead;
    if (last_line_feed != std::string::npos && lead < last_line_feed) {
      std::string_view chunk = std::string_view(bytes).substr(lead, last_line_feed + 1 - lead);
      upper_in_place(bytes, lead, chunk.size());
      search_chunk(chunk, table, pending);
    }
    if (last) break;
    // The next chunk starts after that line feed; a stretch without one is
    // passed over whole.
    start += last_line_feed != std::string::npos ? last_line_feed + 1 : bytes.size();
  }
}

}  // namespace wp

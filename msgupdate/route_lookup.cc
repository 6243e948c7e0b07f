#include "msgupdate/route_lookup.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "frame/text.h"
#include "platform/file_ops.h"
#include "platform/line_end.h"
#include "platform/run_error.h"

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

bool ends_value(char c) { return c == ' ' || c == '.' || c == '\r' || c == '\n'; }

// A text of at most six bytes as one number: its bytes, then its length
// above them, so that two texts are alike exactly when their numbers are.
uint64_t with_length(uint64_t bytes, size_t length) { return bytes | uint64_t{length} << 48; }

uint64_t packed(std::string_view text) {
  uint64_t bytes = 0;
  for (char c : text) bytes = bytes << 8 | static_cast<unsigned char>(c);
  return with_length(bytes, text.size());
}

// A place: the offset of its value in the file, and above it the value's hash.
constexpr int kOffsetBits = 36;
constexpr int kHashBits = 64 - kOffsetBits;
constexpr uint64_t kOffsetMask = (uint64_t{1} << kOffsetBits) - 1;

uint64_t hash_of(uint64_t value) { return (value * 0x9E3779B97F4A7C15u) >> kOffsetBits; }

// Places per bucket on average, at most.
constexpr size_t kPlacesPerBucket = 2;
constexpr size_t kFewestBuckets = 1024;

}  // namespace

RouteLookup::RouteLookup(Disk& disk, std::string_view path) {
  if (!disk.exists(path)) {
    disk.open_write(path, WriteMode::kAppend)->close();  // created empty: nothing to find
    return;
  }
  file_ = disk.open_read(path);
  const uint64_t size = file_->size();
  // Room for a place every 32 bytes from the start, more than a lookup file
  // has: growing would copy the places and hold them twice meanwhile.
  const size_t expected = static_cast<size_t>(std::min<uint64_t>(size / 32, kNoPlace));
  places_.reserve(expected);
  earlier_.reserve(expected);
  link_places(std::bit_ceil(std::max(kFewestBuckets, expected / kPlacesPerBucket)));
  uint64_t start = 0;
  while (start < size) {
    std::string bytes =
        read_bytes(*file_, start, static_cast<size_t>(std::min<uint64_t>(kLookupChunkSize, size - start)));
    if (bytes.empty()) break;
    const bool last = start + bytes.size() >= size;
    // The chunk: from its first character of code 32 or more through its
    // last line feed.
    size_t last_line_feed = bytes.rfind('\n');
    size_t lead = 0;
    while (lead < bytes.size() && static_cast<unsigned char>(bytes[lead]) < 32) ++lead;
    if (last_line_feed != std::string::npos && lead < last_line_feed) {
      chunks_.push_back({start + lead, start + last_line_feed + 1});
      note_places(std::string_view(bytes).substr(lead, last_line_feed + 1 - lead), start + lead);
    }
    if (last) break;
    // The next chunk starts after that line feed; a stretch without one is
    // passed over whole.
    start += last_line_feed != std::string::npos ? last_line_feed + 1 : bytes.size();
  }
}

void RouteLookup::note_places(std::string_view chunk, uint64_t chunk_start) {
  LineEndWalk line_ends(chunk);
  size_t line = 0;
  while (line < chunk.size()) {
    size_t start = line;
    while (start < chunk.size() && chunk[start] == ' ') ++start;
    // At each line start, every short enough text that a value could be is
    // a candidate. No value holds a space or a line end (a value asked for
    // comes from a line of its own).
    uint64_t bytes = 0;
    const size_t longest = std::min(kLongestShortValue, chunk.size() - start);
    for (size_t length = 1; length <= longest; ++length) {
      const char c = chunk[start + length - 1];
      if (c == ' ' || c == '\r' || c == '\n') break;
      bytes = bytes << 8 | static_cast<unsigned char>(upper(c));
      const size_t after = start + length;
      if (after < chunk.size() && !ends_value(chunk[after])) continue;
      add_place(with_length(bytes, length), chunk_start + start);
    }
    size_t line_end = line_ends.next(start);
    if (line_end == std::string_view::npos) break;
    line = line_end + 1;
    // The LF of a CR LF starts no value: no home value holds a line end.
    if (chunk[line_end] == '\r' && line < chunk.size() && chunk[line] == '\n') ++line;
  }
}

void RouteLookup::add_place(uint64_t value, uint64_t offset) {
  // The links are 32 bits and the offsets 36; so many places, or so long a
  // file, would not fit in memory anyway.
  if (places_.size() == kNoPlace || offset > kOffsetMask) throw RunError(err::kOutOfMemory);
  if (places_.size() >= last_.size() * kPlacesPerBucket)
    link_places(std::max(kFewestBuckets, last_.size() * 2));
  const uint64_t hash = hash_of(value);
  uint32_t& last = last_[bucket_of(hash)];
  earlier_.push_back(last);
  last = static_cast<uint32_t>(places_.size());
  places_.push_back(hash << kOffsetBits | offset);
}

void RouteLookup::link_places(size_t buckets) {
  last_.assign(buckets, kNoPlace);
  for (size_t i = 0; i < places_.size(); ++i) {
    uint32_t& last = last_[bucket_of(places_[i] >> kOffsetBits)];
    earlier_[i] = last;
    last = static_cast<uint32_t>(i);
  }
}

size_t RouteLookup::bucket_of(uint64_t hash) const {
  // The top bits of the hash; a table of more buckets than hash values
  // leaves the rest empty.
  const int bits = std::countr_zero(last_.size());
  return static_cast<size_t>(bits >= kHashBits ? hash : hash >> (kHashBits - bits));
}

const RouteLookup::Chunk& RouteLookup::chunk_at(uint64_t offset) const {
  // The last chunk that starts at or before it.
  return *std::prev(
      std::upper_bound(chunks_.begin(), chunks_.end(), offset, [](uint64_t at, const Chunk& chunk) {
        return at < chunk.start;
      }));
}

std::optional<std::string> RouteLookup::route_at(const Chunk& chunk, uint64_t offset,
                                                 std::string_view value) {
  const std::string window =
      read_bytes(*file_, offset, static_cast<size_t>(std::min<uint64_t>(kRouteWindow, chunk.end - offset)));
  // The value stands there, upper-cased, as a place of it would: followed by
  // an end of the value or the end of the chunk.
  if (window.size() < value.size()) return std::nullopt;
  for (size_t i = 0; i < value.size(); ++i)
    if (upper(window[i]) != value[i]) return std::nullopt;
  if (window.size() > value.size() && !ends_value(window[value.size()])) return std::nullopt;
  // "Q~" and the route, upper-cased: the non-space characters of the window,
  // up to a CR, an LF, or a space after a ".". The window ends with its chunk.
  std::string route = "Q~";
  bool dot_seen = false;
  for (char c : window) {
    if (c == '.') dot_seen = true;
    if ((c == ' ' && dot_seen) || c == '\r' || c == '\n') break;
    if (c != ' ') route += upper(c);
  }
  return route;
}

std::optional<std::pair<std::string, uint64_t>> RouteLookup::first_route(std::string_view value,
                                                                         uint64_t from) {
  if (last_.empty()) return std::nullopt;
  const uint64_t hash = hash_of(packed(value));
  // The chain runs from the last place backwards; the places of the value's
  // hash from `from` on are tried in the order of the file, each against the
  // file, for another value may share the hash.
  std::vector<uint64_t> offsets;
  for (uint32_t i = last_[bucket_of(hash)]; i != kNoPlace; i = earlier_[i])
    if (places_[i] >> kOffsetBits == hash && (places_[i] & kOffsetMask) >= from)
      offsets.push_back(places_[i] & kOffsetMask);
  for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset) {
    const Chunk& chunk = chunk_at(*offset);
    if (std::optional<std::string> route = route_at(chunk, *offset, value))
      return std::pair{std::move(*route), chunk.end};
  }
  return std::nullopt;
}

std::optional<std::string> RouteLookup::route_of(std::string_view value) {
  std::optional<std::string> route;
  uint64_t from = 0;
  std::string looked_for(value);
  // A route found whose value is still short is looked for again in the
  // chunks after the one that gave it.
  while (!looked_for.empty() && looked_for.size() <= kLongestShortValue) {
    std::optional<std::pair<std::string, uint64_t>> found = first_route(looked_for, from);
    if (!found) break;
    route = std::move(found->first);
    from = found->second;
    looked_for = route->substr(2);
  }
  return route;
}
void RouteLookup::complete(std::vector<RecordFields>& table) {
  for (RecordFields& fields : table) {
    const std::optional<HomeValue> value = home_value(fields);
    if (!value || value->text().empty() || value->text().size() > kLongestShortValue) continue;
    auto [known, first_time] = routes_.try_emplace(packed(value->text()));
    if (first_time) known->second = route_of(value->text());
    if (known->second) value->field->replace(value->tag, value->end - value->tag, *known->second);
  }
}

}  // namespace wp

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/disk.h"
#include "wpdb/record.h"

namespace wp {

/// The most the route lookup searches of the lookup file at a time.
inline constexpr size_t kLookupChunkSize = 30000;

/// The route lookup file of a run, read once, when the lookup is made: every
/// table of the run is then completed from what that one pass noted, so that
/// a run of many tables costs one pass over the file, not one per table.
///
/// An entry's home BBS value is the text after the first "Q~" of its record
/// up to the next space. A value of 1 to 6 characters is looked for in each
/// chunk of the file: at most 30000 bytes, cut back to its last line feed and
/// upper-cased. It counts where it starts a line of the file (after optional
/// spaces) and is followed by a space, ".", CR or LF; the first such place in
/// the chunk gives the route text: "Q~" and the non-space characters of the
/// 60 characters from there, up to a CR, an LF or a space after a ".". The
/// route text replaces "Q~" and the value. An entry rewritten in one chunk
/// whose value is still short is looked for again in the later chunks.
///
/// The pass keeps about 14 bytes for each line of the file, not its text: a
/// value's first look-up reads its line back. A file of 64 GB or more is
/// beyond it: the lookup then stops the run as out of memory.
class RouteLookup {
 public:
  /// Reads the route lookup file at `path`, which is only read and stays
  /// open for the lookup; a missing file is created empty.
  RouteLookup(Disk& disk, std::string_view path);

  /// Completes the short home BBS values of `table` as the rule above says.
  /// Costs a look-up for each entry; the first look-up of a value also reads
  /// the line of its route back from the file.
  void complete(std::vector<RecordFields>& table);

 private:
  // The searched text of a chunk, as offsets into the file.
  struct Chunk {
    uint64_t start;
    uint64_t end;
  };
  // A place where a candidate value (1 to 6 bytes, upper-cased) starts a
  // line of a chunk: its offset in the file and, above it, 28 bits of the
  // value's hash, so that the places of other values in the same bucket are
  // passed over without a look at the file.
  using Place = uint64_t;

  void note_places(std::string_view chunk_text, uint64_t chunk_start);
  void add_place(uint64_t value, uint64_t offset);
  /// Links every place into the chain of its bucket, with `buckets` buckets.
  void link_places(size_t buckets);
  size_t bucket_of(uint64_t hash) const;
  /// The chunk that holds the file offset `offset` of a place.
  const Chunk& chunk_at(uint64_t offset) const;
  /// The route text that stands at the place at `offset` of `chunk` when
  /// `value` starts a line there, as a place of it would.
  std::optional<std::string> route_at(const Chunk& chunk, uint64_t offset, std::string_view value);
  /// The route text of the first place of `value` at or after the file
  /// offset `from`, and the end of that place's chunk.
  std::optional<std::pair<std::string, uint64_t>> first_route(std::string_view value, uint64_t from);
  /// The route text that replaces "Q~" and the short `value`, if any.
  std::optional<std::string> route_of(std::string_view value);

  static constexpr uint32_t kNoPlace = UINT32_MAX;

  std::unique_ptr<ReadFile> file_;  // null for a file created empty
  std::vector<Chunk> chunks_;
  // The places in the order of the file, found by the value's bucket: each
  // bucket holds its last place, each place the one before it in the same
  // bucket. A table sorted by value would cost more to make than the pass.
  std::vector<Place> places_;
  std::vector<uint32_t> earlier_;  // by place
  std::vector<uint32_t> last_;     // by bucket, a power of two of them
  // What the values asked for so far turned into, by the packed value.
  std::unordered_map<uint64_t, std::optional<std::string>> routes_;
};

}  // namespace wp

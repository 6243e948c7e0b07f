#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // A place where a candidate value (1 to 6 bytes, upper-cased, packed with
  // its length) starts a line of a chunk.
  struct Place {
    uint64_t value;
    uint32_t chunk;  // index into chunks_
    uint32_t at;     // offset in the chunk
  };
  // The searched text of a chunk, as offsets into the file.
  struct Chunk {
    uint64_t start;
    uint64_t end;
  };

  void note_places(std::string_view chunk_text);
  void add_place(const Place& place);
  /// Links every place into the chain of its bucket, with `buckets` buckets.
  void link_places(size_t buckets);
  size_t bucket_of(uint64_t value) const;
  /// The first place of `value` in the chunks from `from_chunk` on.
  std::optional<Place> first_place(uint64_t value, uint32_t from_chunk) const;
  /// The route text that stands at `place`.
  std::string route_at(const Place& place);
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
  // What the values asked for so far turned into.
  std::unordered_map<std::string, std::optional<std::string>> routes_;
};

}  // namespace wp

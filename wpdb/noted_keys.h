#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frame/number.h"

namespace wp {

struct HeldBucket;  // wpdb/bucket_cache.h

/// What the store requests of a run found in its held buckets: for a key,
/// the bucket in which it starts a line and that line's stored date, so that
/// the run's next request for that key is answered without a search. A
/// change for one key leaves the first line of every other key where and as
/// it was, so a note holds until its own key's record changes.
///
/// Only keys of the record format ("C~" and a call of 1 to 7 bytes, no
/// space, no line end) are noted, each packed in 64 bits (its call's bytes
/// and their count) in an open-addressed table of its own: a run looks one up
/// for every request.
class NotedKeys {
 public:
  struct Note {
    HeldBucket* bucket;
    HostNumber stored_date;
  };

  /// Notes that `key` starts a line of `bucket` whose stored date is
  /// `stored_date`; a key of any other format is not noted.
  void note(std::string_view key, HeldBucket& bucket, HostNumber stored_date);

  /// Drops the note of `key`, whose record has changed.
  void forget(std::string_view key);

  /// The note of `key`; none when it was never noted or was dropped since.
  std::optional<Note> find(std::string_view key) const;

 private:
  // A dropped note keeps its slot and its key, so that the keys after it are
  // still found; the key is soon noted again.
  struct Slot {
    uint64_t key = 0;       // 0 in a free slot
    Note note{nullptr, 0};  // no bucket: dropped
  };
  /// The index of the slot of the packed `key`, or of the free slot where it
  /// would go.
  size_t slot_of(uint64_t key) const;

  std::vector<Slot> slots_;
  size_t used_ = 0;  // slots that hold a key
};

}  // namespace wp

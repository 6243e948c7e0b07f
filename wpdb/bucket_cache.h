#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/run.h"
#include "wpdb/bucket_text.h"

namespace wp {

/// The bucket files of a run held in memory across its store requests. Each
/// is read when first asked for (a missing one is empty); a changed one is
/// written once, whole, through a temporary file renamed over it, when the
/// run writes its pending changes. The size notices for the sysop report
/// wait here too, so that the report is not opened for each.
class BucketCache {
 public:
  /// With `write_through` every change and notice is written as soon as it
  /// is made, as a store request on its own does.
  explicit BucketCache(bool write_through) : write_through_(write_through) {}

  /// The bucket file `name` of the run's WP directory, whose path is the
  /// WP directory text followed by `name`: read from the run's disk when
  /// first asked for, only its length kept when it is over the run's size
  /// limit. Names that path as the run's last file name first.
  BucketText& bucket(Run& run, std::string_view name);

  /// Notes that the bucket `name`, asked for before, was changed for the
  /// record of `key`; writing through, writes it at once.
  void changed(Run& run, std::string_view name, const std::string& key);

  /// A key found in a bucket, and the stored date of the line it starts.
  struct FoundKey {
    BucketText* bucket;
    float stored_date;
  };

  /// Notes that `key` starts a line of the bucket `name`, asked for before,
  /// whose stored date is `stored_date`, so that the run's next request for
  /// that key is answered without a search. Only keys of the record format
  /// ("C~", no space, no line end) are noted.
  void note_found(std::string_view name, const std::string& key, float stored_date);

  /// What was noted for `key`, unless a change for `key` came after. A
  /// change for one key leaves the first line of every other key where and
  /// as it was, so the note holds until then. Names the key's bucket as the
  /// run's last file name.
  std::optional<FoundKey> found_before(Run& run, const std::string& key);

  /// Adds the size notice of `record`, refused for the bucket `name`, asked
  /// for before. Held notices go to the report in batches, each written
  /// under the bucket of its first notice as the last file name, as that
  /// notice on its own would have left it.
  void add_notice(Run& run, std::string_view name, std::string_view record);

  /// Writes every changed bucket, naming each as the last file name while
  /// it is written (all to their temporary files first, then each renamed
  /// over its bucket), then the held notices, carrying on past a failure; then
  /// rethrows the first failure with the last file name set to the bucket it
  /// concerns. When all goes well the last file name is put back as it was,
  /// so that a stopped run still reports the file of its own failure. What
  /// failed stays pending, so that a second call tries it again; a second
  /// call after success writes nothing.
  void write_pending(Run& run);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;  // no bucket
  struct Held {
    std::string path;
    BucketText text;
    bool changed = false;
  };

  /// The held bucket `name`, nullptr when there is none.
  Held* find(std::string_view name);
  /// Its index in buckets_, kNone when there is none.
  uint32_t index_of(std::string_view name) const;
  /// Each names its file as the last file name and leaves it so.
  void write_bucket(Run& run, Held& held);
  void write_notices(Run& run);

  const bool write_through_;
  // In the order first asked for; they are written in the byte order of
  // their paths. Each stays where it is as others come.
  std::vector<std::unique_ptr<Held>> buckets_;
  std::unordered_map<std::string, uint32_t> index_;  // by name, into buckets_
  // The keys noted as found, in an open-addressed table of their own: a
  // run looks one up for every request. A key is kept packed in 64 bits,
  // its call's bytes and their count; a key with a longer call is not
  // noted. A dropped note keeps its slot and its key, so that the keys after
  // it are still found; the key is soon noted again.
  struct Noted {
    uint64_t key = 0;  // 0 in a free slot
    uint32_t bucket = kNone;  // index into buckets_; kNone: no note
    float stored_date = 0;
  };
  /// The slot of the packed `key`, or the free slot where it would go.
  Noted& noted_slot(uint64_t key);
  std::vector<Noted> noted_;
  size_t noted_used_ = 0;  // slots that hold a key
  std::string notices_;
  std::string first_notice_path_;  // the bucket of the first held notice
};

/// Makes the run hold its buckets in one cache from now on, and sets the
/// run's write_pending to write that cache out. Does nothing when the run
/// holds them already.
void hold_buckets(Run& run);

}  // namespace wp

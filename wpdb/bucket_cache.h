#pragma once

#include <unordered_map>
#include <string>
#include <string_view>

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

  /// The bucket at `path`, read from the run's disk when first asked for;
  /// only its length is kept when it is over the run's size limit.
  BucketText& bucket(Run& run, const std::string& path);

  /// Notes that the bucket at `path` was changed; writing through, writes
  /// it at once.
  void changed(Run& run, const std::string& path);

  /// Adds the size notice of `record`, refused for the bucket at `path`.
  /// Held notices go to the report in batches, each written under the
  /// bucket of its first notice as the last file name, as that notice on
  /// its own would have left it.
  void add_notice(Run& run, const std::string& path, std::string_view record);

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
  struct Held {
    BucketText text;
    bool changed = false;
  };

  /// Each names its file as the last file name and leaves it so.
  void write_bucket(Run& run, const std::string& path, Held& held);
  void write_notices(Run& run);

  const bool write_through_;
  // By path: a run looks its bucket up for every record; they are written
  // in the byte order of their paths.
  std::unordered_map<std::string, Held> buckets_;
  std::string notices_;
  std::string first_notice_path_;  // the bucket of the first held notice
};

/// Makes the run hold its buckets in one cache from now on, and sets the
/// run's write_pending to write that cache out. Does nothing when the run
/// holds them already.
void hold_buckets(Run& run);

}  // namespace wp

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/run.h"
#include "wpdb/bucket_text.h"
#include "wpdb/noted_keys.h"

namespace wp {

/// A bucket file of the run, held in memory.
struct HeldBucket {
  std::string path;  // the WP directory text followed by the bucket name
  BucketText text;
  bool changed = false;  // to be written with the pending changes

  /// Replaces the `removed` bytes at `at` by `with`, and marks the bucket to
  /// be written.
  void replace(size_t at, size_t removed, std::string_view with) {
    text.replace(at, removed, with);
    changed = true;
  }
};

/// The bucket files of a run held in memory across its store requests, with
/// what those requests found in them. Each is read when first asked for (a
/// missing one in a directory that exists is empty); a changed one is written
/// once, whole, through a temporary file renamed over it, when the run writes
/// its pending changes.
class BucketCache {
 public:
  /// The bucket file `name` of the run's WP directory, whose path is the
  /// WP directory text followed by `name`: read from the run's disk when
  /// first asked for, only its length kept when it is over the run's size
  /// limit. Names that path as the run's last file name first. Throws the
  /// RunError of any failure to read it but "no such file" (53): a missing
  /// directory (76), a directory in its place (75), and the others. The
  /// bucket stays where it is as others come.
  HeldBucket& bucket(Run& run, std::string_view name);

  /// The keys found in the held buckets.
  NotedKeys& noted() { return noted_; }

  /// Writes every changed bucket, naming each as the last file name while
  /// it is written, one at a time: each to its temporary file, renamed over
  /// its bucket before the next is written, so that each bucket is old or new
  /// and at most one temporary file stands at any time. Carries on past a
  /// failure; then rethrows the first
  /// failure with the last file name set to the bucket it concerns. When all
  /// goes well the last file name is put back as it was, so that a stopped
  /// run still reports the file of its own failure. What failed stays
  /// pending, so that a second call tries it again; a second call after
  /// success writes nothing.
  void write_pending(Run& run);

 private:
  // In the order first asked for; they are written in the byte order of
  // their paths.
  std::vector<std::unique_ptr<HeldBucket>> buckets_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, HeldBucket*, NameHash, std::equal_to<>> by_name_;
  NotedKeys noted_;
};

}  // namespace wp

#include "wpdb/bucket_cache.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "frame/recovery.h"
#include "platform/file_ops.h"
#include "platform/run_error.h"
#include "wpdb/bucket.h"

namespace wp {

namespace {

// The bucket as it stands on disk. Only "no such file" in a directory that
// exists is an empty bucket; a missing directory, a directory in the
// bucket's place or any other failure stops the run at the record that
// first needs the bucket.
BucketText read_bucket(Run& run, const std::string& path) {
  std::unique_ptr<ReadFile> file;
  try {
    file = run.disk.open_read(path);  // most buckets are there: one call
  } catch (const RunError& error) {
    if (error.number() == err::kFileNotFound) return BucketText();
    throw;
  }
  uint64_t length = file->size();
  if (bucket_state(length, run.config.size_limit) == BucketState::kOverLimit)
    return BucketText::length_only(length);
  return BucketText(read_bytes(*file, 0, static_cast<size_t>(length), BucketText::kRoomToGrow));
}

}  // namespace

HeldBucket& BucketCache::bucket(Run& run, std::string_view name) {
  if (auto found = by_name_.find(name); found != by_name_.end()) {
    run.last_file_name = found->second->path;
    return *found->second;
  }
  std::string path = run.config.wp_dir + std::string(name);
  run.last_file_name = path;
  BucketText text = read_bucket(run, path);
  buckets_.push_back(std::make_unique<HeldBucket>(HeldBucket{std::move(path), std::move(text)}));
  by_name_.emplace(std::string(name), buckets_.back().get());
  return *buckets_.back();
}

void BucketCache::write_pending(Run& run) {
  std::vector<HeldBucket*> changed;
  for (const auto& held : buckets_)
    if (held->changed) changed.push_back(held.get());
  std::sort(changed.begin(), changed.end(), [](const HeldBucket* a, const HeldBucket* b) {
    return a->path < b->path;
  });
  CarryOn writes(run.last_file_name);
  // One at a time, each through its temporary file renamed over it before
  // the next is written: a run needs the room of its largest changed bucket,
  // not of all of them. That costs the file system more than writing every
  // temporary file first and renaming them together (on ext4, a tenth to a
  // third of a full keldor run), a price paid so that a nearly full disk
  // still takes the run.
  for (HeldBucket* held : changed) {
    writes.attempt([&] {
      run.last_file_name = held->path;
      replace_file(run.disk, held->path, held->text.text());
      held->changed = false;
    });
  }
  writes.finish();
}

}  // namespace wp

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

// The bucket as it stands on disk; a missing bucket is an empty one.
BucketText read_bucket(Run& run, const std::string& path) {
  std::unique_ptr<ReadFile> file;
  try {
    file = run.disk.open_read(path);  // most buckets are there: one call
  } catch (const RunError& error) {
    // No file of that name (nothing there, or a directory) is an empty
    // bucket; any other failure stops the run.
    const int number = error.number();
    const bool not_a_file = number == err::kFileNotFound || number == err::kPathNotFound ||
                            number == err::kPathFileAccessError;
    if (not_a_file && !run.disk.exists(path)) return BucketText();
    throw;
  }
  uint64_t length = file->size();
  if (bucket_state(length, run.config.size_limit) == BucketState::kOverLimit)
    return BucketText::length_only(length);
  return BucketText(read_bytes(*file, 0, static_cast<size_t>(length), BucketText::kRoomToGrow));
}

}  // namespace

HeldBucket& BucketCache::bucket(Run& run, std::string_view name) {
  if (auto found = by_name_.find(std::string(name)); found != by_name_.end()) {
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
  std::sort(changed.begin(), changed.end(),
            [](const HeldBucket* a, const HeldBucket* b) { return a->path < b->path; });
  CarryOn writes(run.last_file_name);
  // Every bucket goes to its temporary file before any is renamed over its
  // bucket: the file system takes the renames together at less cost.
  std::vector<HeldBucket*> written;
  for (HeldBucket* held : changed) {
    writes.attempt([&] {
      run.last_file_name = held->path;
      write_temporary(run.disk, temporary_name_for(held->path),
                      [&](WriteFile& out) { out.write(held->text.text()); });
      written.push_back(held);
    });
  }
  for (HeldBucket* held : written) {
    writes.attempt([&] {
      run.last_file_name = held->path;
      rename_temporary(run.disk, temporary_name_for(held->path), held->path);
      held->changed = false;
    });
  }
  writes.finish();
}

}  // namespace wp

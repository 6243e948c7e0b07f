#include "wpdb/bucket_cache.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "frame/report.h"
#include "platform/file_ops.h"
#include "wpdb/bucket.h"

namespace wp {

namespace {

// Held notices are written once they reach this size, which keeps a run
// that refuses thousands of records small.
constexpr size_t kNoticesHeld = 1 << 16;

// The bucket as it stands on disk; a missing bucket is an empty one.
BucketText read_bucket(Run& run, const std::string& path) {
  if (!run.disk.exists(path)) return BucketText();
  std::unique_ptr<ReadFile> file = run.disk.open_read(path);
  uint64_t length = file->size();
  if (bucket_state(length, run.config.size_limit) == BucketState::kOverLimit)
    return BucketText::length_only(length);
  return BucketText(read_bytes(*file, 0, static_cast<size_t>(length), BucketText::kRoomToGrow));
}

}  // namespace

BucketText& BucketCache::bucket(Run& run, const std::string& path) {
  auto held = buckets_.find(path);
  if (held == buckets_.end()) held = buckets_.emplace(path, Held{read_bucket(run, path)}).first;
  return held->second.text;
}

void BucketCache::changed(Run& run, const std::string& path) {
  Held& held = buckets_.at(path);
  held.changed = true;
  if (write_through_) write_bucket(run, path, held);
}

void BucketCache::add_notice(Run& run, const std::string& path, std::string_view record) {
  if (write_through_) {
    append_size_notice(run, path, record);
    return;
  }
  if (notices_.empty()) first_notice_path_ = path;
  notices_ += size_notice(run.program, path, record);
  if (notices_.size() < kNoticesHeld) return;
  const std::string last_file_name = run.last_file_name;
  write_notices(run);
  run.last_file_name = last_file_name;
}

void BucketCache::write_pending(Run& run) {
  const std::string last_file_name = run.last_file_name;
  std::exception_ptr first_failure;
  std::string failed_path;
  auto attempt = [&](const std::string& path, auto&& write) {
    try {
      write();
    } catch (...) {
      if (!first_failure) {
        first_failure = std::current_exception();
        failed_path = path;
      }
    }
  };
  std::vector<std::pair<const std::string, Held>*> changed;
  for (auto& entry : buckets_)
    if (entry.second.changed) changed.push_back(&entry);
  std::sort(changed.begin(), changed.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  // Every bucket goes to its temporary file before any is renamed over its
  // bucket: the file system takes the renames together at less cost.
  std::vector<std::pair<const std::string, Held>*> written;
  for (auto* entry : changed) {
    attempt(entry->first, [&] {
      run.last_file_name = entry->first;
      write_temporary(run.disk, temporary_name_for(entry->first),
                      [&](WriteFile& out) { out.write(entry->second.text.text()); });
      written.push_back(entry);
    });
  }
  for (auto* entry : written) {
    attempt(entry->first, [&] {
      run.last_file_name = entry->first;
      rename_temporary(run.disk, temporary_name_for(entry->first), entry->first);
      entry->second.changed = false;
    });
  }
  if (!notices_.empty()) attempt(first_notice_path_, [&] { write_notices(run); });
  if (!first_failure) {
    run.last_file_name = last_file_name;
    return;
  }
  run.last_file_name = failed_path;
  std::rethrow_exception(first_failure);
}

void BucketCache::write_bucket(Run& run, const std::string& path, Held& held) {
  run.last_file_name = path;
  replace_file(run.disk, path, held.text.text());
  held.changed = false;
}

void BucketCache::write_notices(Run& run) {
  run.last_file_name = first_notice_path_;
  append_to_report(run, notices_);
  notices_.clear();
  first_notice_path_.clear();
}

void hold_buckets(Run& run) {
  if (run.buckets) return;
  run.buckets = std::make_shared<BucketCache>(false);
  run.write_pending = [&run] { run.buckets->write_pending(run); };
}

}  // namespace wp

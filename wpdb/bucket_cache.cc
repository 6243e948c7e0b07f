#include "wpdb/bucket_cache.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "frame/report.h"
#include "platform/file_ops.h"
#include "platform/run_error.h"
#include "wpdb/bucket.h"

namespace wp {

namespace {

// Held notices are written once they reach this size, which keeps a run
// that refuses thousands of records small.
constexpr size_t kNoticesHeld = 1 << 16;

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

constexpr size_t kFewestSlots = 64;

// A key "C~" and a call of 1 to 7 bytes, packed: the call's bytes and, in
// the top byte, their count; nothing for any other key.
std::optional<uint64_t> packed_key(std::string_view key) {
  if (!key.starts_with("C~") || key.size() < 3 || key.size() > 9) return std::nullopt;
  const size_t count = key.size() - 2;
  uint64_t packed = uint64_t{count} << 56;
  for (size_t i = 0; i < count; ++i) packed |= uint64_t{static_cast<unsigned char>(key[2 + i])} << (8 * i);
  return packed;
}

}  // namespace

uint32_t BucketCache::index_of(std::string_view name) const {
  auto found = index_.find(std::string(name));
  return found == index_.end() ? kNone : found->second;
}

BucketCache::Held* BucketCache::find(std::string_view name) {
  const uint32_t index = index_of(name);
  return index == kNone ? nullptr : buckets_[index].get();
}

BucketText& BucketCache::bucket(Run& run, std::string_view name) {
  if (Held* held = find(name)) {
    run.last_file_name = held->path;
    return held->text;
  }
  std::string path = run.config.wp_dir + std::string(name);
  run.last_file_name = path;
  BucketText text = read_bucket(run, path);
  buckets_.push_back(std::make_unique<Held>(Held{std::move(path), std::move(text)}));
  index_.emplace(std::string(name), static_cast<uint32_t>(buckets_.size() - 1));
  return buckets_.back()->text;
}

void BucketCache::changed(Run& run, std::string_view name, const std::string& key) {
  Held& held = *find(name);
  held.changed = true;
  // The note of the key no longer holds.
  if (const std::optional<uint64_t> packed = packed_key(key); packed && !noted_.empty())
    if (Noted& noted = noted_slot(*packed); noted.key != 0) noted.bucket = kNone;
  if (write_through_) write_bucket(run, held);
}

BucketCache::Noted& BucketCache::noted_slot(uint64_t key) {
  const size_t mask = noted_.size() - 1;
  for (size_t slot = (key * 0x9E3779B97F4A7C15u) >> 40 & mask;; slot = (slot + 1) & mask) {
    Noted& noted = noted_[slot];
    if (noted.key == 0 || noted.key == key) return noted;
  }
}

void BucketCache::note_found(std::string_view name, const std::string& key, float stored_date) {
  // Another key's change could only move or change the line of a key that
  // runs into a line end or a space.
  const std::optional<uint64_t> packed = packed_key(key);
  if (!packed || key.find_first_of(" \r\n") != std::string::npos) return;
  // At most half full.
  if ((noted_used_ + 1) * 2 > noted_.size()) {
    std::vector<Noted> old(std::max<size_t>(kFewestSlots, noted_.size() * 2));
    old.swap(noted_);
    for (const Noted& noted : old)
      if (noted.key != 0) noted_slot(noted.key) = noted;
  }
  Noted& noted = noted_slot(*packed);
  if (noted.key == 0) {
    ++noted_used_;
    noted.key = *packed;
  }
  noted.bucket = index_of(name);
  noted.stored_date = stored_date;
}

std::optional<BucketCache::FoundKey> BucketCache::found_before(Run& run, const std::string& key) {
  const std::optional<uint64_t> packed = packed_key(key);
  if (noted_.empty() || !packed) return std::nullopt;
  const Noted& noted = noted_slot(*packed);
  if (noted.key == 0 || noted.bucket == kNone) return std::nullopt;
  Held& held = *buckets_[noted.bucket];
  run.last_file_name = held.path;
  return FoundKey{&held.text, noted.stored_date};
}

void BucketCache::add_notice(Run& run, std::string_view name, std::string_view record) {
  const std::string& path = find(name)->path;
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
  std::vector<Held*> changed;
  for (const auto& held : buckets_)
    if (held->changed) changed.push_back(held.get());
  std::sort(changed.begin(), changed.end(), [](const Held* a, const Held* b) { return a->path < b->path; });
  // Every bucket goes to its temporary file before any is renamed over its
  // bucket: the file system takes the renames together at less cost.
  std::vector<Held*> written;
  for (Held* held : changed) {
    attempt(held->path, [&] {
      run.last_file_name = held->path;
      write_temporary(run.disk, temporary_name_for(held->path),
                      [&](WriteFile& out) { out.write(held->text.text()); });
      written.push_back(held);
    });
  }
  for (Held* held : written) {
    attempt(held->path, [&] {
      run.last_file_name = held->path;
      rename_temporary(run.disk, temporary_name_for(held->path), held->path);
      held->changed = false;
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

void BucketCache::write_bucket(Run& run, Held& held) {
  run.last_file_name = held.path;
  replace_file(run.disk, held.path, held.text.text());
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

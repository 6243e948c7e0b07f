#include "wpdb/store_record.h"

#include <memory>
#include <string>

#include "frame/config.h"
#include "frame/report.h"
#include "frame/text.h"
#include "platform/file_ops.h"
#include "wpdb/bucket.h"
#include "wpdb/call_list.h"
#include "wpdb/stored_line.h"
#include "wpdb/update_queue.h"

namespace wp {

namespace {

constexpr int kProgressRow = 24;
constexpr int kProgressColumn = 70;

// The bucket as it stands: its length and, unless it is over the limit,
// its whole content. A missing bucket is an empty one.
struct Bucket {
  BucketState state = BucketState::kEmpty;
  std::string text;
};

Bucket read_bucket(Run& run, const std::string& path) {
  Bucket bucket;
  if (!run.disk.exists(path)) return bucket;
  std::unique_ptr<ReadFile> file = run.disk.open_read(path);
  uint64_t length = file->size();
  bucket.state = bucket_state(length, run.config.size_limit);
  if (bucket.state == BucketState::kOverLimit) return bucket;
  bucket.text.resize(static_cast<size_t>(length));
  size_t have = 0;
  while (have < bucket.text.size()) {
    size_t got = file->read_at(have, bucket.text.data() + have, bucket.text.size() - have);
    if (got == 0) break;
    have += got;
  }
  bucket.text.resize(have);
  return bucket;
}

void count_addition(Run& run, std::string_view key) {
  Results& results = run.results;
  results.added += 1;
  if (run.switches.add_only) {
    results.partial += 1;
    add_to_call_list(results.added_calls, " *", call_of_key(key));
  } else {
    add_to_call_list(results.added_calls, " :", call_of_key(key));
  }
}

void count_replacement(Run& run, std::string_view key) {
  run.results.updated += 1;
  add_to_call_list(run.results.updated_calls, " :", call_of_key(key));
}

// Keldor's progress field after a store request not refused for size.
void show_progress(Run& run, std::string_view key) {
  if (run.program != Program::kKeldor) return;
  if (key.size() > 2) run.status_text = call_of_key(key) + spaces(10);
  run.print_at(kProgressRow, kProgressColumn, type_mark(run.config) + left(run.status_text, 8));
}

// True when the record dated `date_field` is to replace the stored `line`.
bool newer_than_stored(std::string_view date_field, std::string_view line) {
  float new_date = date_value(date_field);
  if (new_date == 0) return false;  // a record without date never replaces one
  return century_date(stored_date(line)) < century_date(new_date);
}

// The record rebuilt for a replacement: name, zip code and location come
// from the stored line where the record has none.
std::string merged_record(const RecordFields& fields, std::string_view line) {
  KeptFields kept = kept_fields(line);
  RecordFields merged = fields;
  if (merged.name.empty()) merged.name = kept.name;
  if (merged.zip.empty()) merged.zip = kept.zip;
  if (merged.location.empty()) merged.location = kept.location;
  return record_text(merged);
}

// Decides and writes the change for a bucket that is not over the limit.
void store_in_bucket(Run& run, const StoreRequest& request, const std::string& path,
                     const std::string& text, const std::string& key, const Bucket& bucket) {
  const bool keldor = run.program == Program::kKeldor;
  if (bucket.state == BucketState::kEmpty) {
    // The record covers the first bytes of what stood there (at most 4).
    std::string content = text;
    if (bucket.text.size() > text.size()) content += bucket.text.substr(text.size());
    replace_file(run.disk, path, content);
    offer_to_queue(run, text, key, kQueueBreak);
    count_addition(run, key);
    return;
  }

  const std::string& stored = bucket.text;
  size_t found = stored.find(key + " ");
  const float threshold = keldor ? kQueueBreakUsableBucket : kQueueBreak;
  if (found == std::string::npos) {
    replace_file(run.disk, path, stored + text);
    offer_to_queue(run, text, key, threshold);
    count_addition(run, key);
    return;
  }

  if (request.partial || run.switches.add_only) return;
  StoredLine line = stored_line_at(stored, found);
  std::string_view line_text = std::string_view(stored).substr(line.start, line.end - line.start);
  if (!newer_than_stored(request.fields.date, line_text)) return;

  std::string rebuilt = merged_record(request.fields, line_text);
  std::string content;
  content.reserve(stored.size() - (line.after - line.start) + rebuilt.size());
  content.append(stored, 0, line.start);
  content += rebuilt;
  content.append(stored, line.after, std::string::npos);
  replace_file(run.disk, path, content);
  offer_to_queue(run, rebuilt, key, threshold);
  count_replacement(run, key);
}

}  // namespace

void store_record(Run& run, const StoreRequest& request) {
  const std::string text = record_text(request.fields);
  const std::string key = record_key(text);
  const std::string name = bucket_name(run.config.file_type, key);
  if (refused_bucket_name(name)) return;  // no file can have this name
  const std::string path = run.config.wp_dir + name;
  run.last_file_name = path;

  Bucket bucket = read_bucket(run, path);
  if (bucket.state == BucketState::kOverLimit) {
    append_size_notice(run, path, text);
    return;
  }
  store_in_bucket(run, request, path, text, key, bucket);
  show_progress(run, key);
}

}  // namespace wp

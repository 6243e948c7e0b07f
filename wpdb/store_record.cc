#include "wpdb/store_record.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frame/config.h"
#include "frame/progress.h"
#include "frame/report.h"
#include "frame/summary.h"
#include "frame/text.h"
#include "wpdb/bucket.h"
#include "wpdb/record_merge.h"
#include "wpdb/stored_line.h"
#include "wpdb/update_queue.h"

namespace wp {

namespace {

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

// The progress field after a store request not refused for size, where the
// program shows the status text there.
void show_progress(Run& run, std::string_view key) {
  if (run.traits.progress != ProgressStyle::kStatusText) return;
  if (key.size() > 2) run.status_text = call_of_key(key) + spaces(10);
  show_status_progress(run);
}

// True when `request` replaces the found record of date `stored`.
bool replaces(Run& run, const StoreRequest& request, HostNumber stored) {
  return !request.partial && !run.switches.add_only && dated_later(request.fields.date, stored);
}

// The fields of the record that replaces the found `line` of date `stored`;
// none when the line stays.
std::optional<RecordFields> replacement(Run& run, const StoreRequest& request, std::string_view line,
                                        HostNumber stored) {
  if (!replaces(run, request, stored)) return std::nullopt;
  return merged_fields(request.fields, line);
}

// Replaces the `removed` bytes at `at` of the bucket by `with` for a change of
// the record of `key`, whose note then no longer holds.
void change(BucketCache& buckets, HeldBucket& bucket, const std::string& key, size_t at, size_t removed,
            std::string_view with) {
  bucket.replace(at, removed, with);
  buckets.noted().forget(key);
}

// Decides and makes the change for a bucket that is not over the limit. The
// record text is built only where it is written: most requests of a long run
// change nothing.
void store_in_bucket(Run& run, const StoreRequest& request, BucketCache& buckets, HeldBucket& bucket,
                     const std::string& key) {
  const QueueBreaks& breaks = run.traits.queue_breaks;
  const std::string& old = bucket.text.text();
  if (bucket_state(bucket.text.length(), run.config.size_limit) == BucketState::kEmpty) {
    const std::string text = record_text(request.fields);
    // The record covers the first bytes of what stood there (at most 4).
    change(buckets, bucket, key, 0, std::min(old.size(), text.size()), text);
    offer_to_queue(run, text, key, breaks.new_bucket);
    count_addition(run, key);
    return;
  }

  size_t found = bucket.text.find_key(key);
  if (found == std::string::npos) {
    const std::string text = record_text(request.fields);
    // A hand-edited last line without its line end gets one, so that the
    // record starts a line of its own and is found again.
    const bool open_line = !old.empty() && old.back() != '\r' && old.back() != '\n';
    change(buckets, bucket, key, old.size(), 0, open_line ? std::string(kLineBreak) + text : text);
    offer_to_queue(run, text, key, breaks.usable_bucket);
    count_addition(run, key);
    return;
  }

  StoredLine line = stored_line_at(old, found);
  std::string_view line_text = std::string_view(old).substr(line.start, line.end - line.start);
  const HostNumber stored = stored_date(line_text);
  const std::optional<RecordFields> merged = replacement(run, request, line_text, stored);
  if (!merged) {
    buckets.noted().note(key, bucket, stored);
    return;
  }

  const std::string rebuilt = record_text(*merged);
  change(buckets, bucket, key, line.start, line.after - line.start, rebuilt);
  offer_to_queue(run, rebuilt, key, breaks.usable_bucket);
  count_replacement(run, key);
}

// True when what was noted of the key's stored record shows that the
// request changes nothing: a long run asks for the same calls again and again.
bool answered_before(Run& run, const StoreRequest& request, BucketCache& buckets, const std::string& key) {
  const std::optional<NotedKeys::Note> noted = buckets.noted().find(key);
  if (!noted) return false;
  run.last_file_name = noted->bucket->path;
  if (bucket_state(noted->bucket->text.length(), run.config.size_limit) != BucketState::kUsable ||
      replaces(run, request, noted->stored_date))
    return false;
  show_progress(run, key);
  return true;
}

}  // namespace

void store_record(Run& run, BucketCache& buckets, const StoreRequest& request) {
  if (too_long_for_a_record(request.fields)) return;  // no record: as if never asked
  const std::string key = record_key(request.fields);
  if (answered_before(run, request, buckets, key)) return;
  const std::string name = bucket_name(run.config.file_type, key);
  if (refused_bucket_name(name)) return;  // no file can have this name
  HeldBucket& bucket = buckets.bucket(run, name);
  if (bucket_state(bucket.text.length(), run.config.size_limit) == BucketState::kOverLimit) {
    bucket.text.forget_keys();  // never searched again
    hold_size_notice(run, bucket.path, record_text(request.fields));
    return;
  }
  store_in_bucket(run, request, buckets, bucket, key);
  show_progress(run, key);
}

bool changes_nothing(Run& run, BucketCache& buckets, const StoreRequest& request) {
  return answered_before(run, request, buckets, record_key(request.fields));
}

}  // namespace wp

#include "wpdb/store_record.h"

#include <algorithm>
#include <string>

#include "frame/config.h"
#include "frame/progress.h"
#include "frame/text.h"
#include "wpdb/bucket.h"
#include "wpdb/bucket_cache.h"
#include "wpdb/call_list.h"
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

// Keldor's progress field after a store request not refused for size.
void show_progress(Run& run, std::string_view key) {
  if (run.program != Program::kKeldor) return;
  if (key.size() > 2) run.status_text = call_of_key(key) + spaces(10);
  show_status_progress(run);
}

// True when `request` replaces the found record of date `stored`.
bool replaces(Run& run, const StoreRequest& request, float stored) {
  return !request.partial && !run.switches.add_only && dated_later(request.fields.date, stored);
}

// Decides and makes the change for a bucket that is not over the limit.
void store_in_bucket(Run& run, const StoreRequest& request, BucketCache& cache, std::string_view name,
                     const std::string& key, BucketText& bucket) {
  const bool keldor = run.program == Program::kKeldor;
  if (bucket_state(bucket.length(), run.config.size_limit) == BucketState::kEmpty) {
    const std::string text = record_text(request.fields);
    // The record covers the first bytes of what stood there (at most 4).
    bucket.replace(0, std::min(bucket.text().size(), text.size()), text);
    cache.changed(run, name, key);
    offer_to_queue(run, text, key, kQueueBreak);
    count_addition(run, key);
    return;
  }

  size_t found = bucket.find_key(key);
  const float threshold = keldor ? kQueueBreakUsableBucket : kQueueBreak;
  if (found == std::string::npos) {
    const std::string text = record_text(request.fields);
    // A hand-edited last line without its line end gets one, so that the
    // record starts a line of its own and is found again.
    const std::string& old = bucket.text();
    const bool open_line = !old.empty() && old.back() != '\r' && old.back() != '\n';
    bucket.replace(old.size(), 0, open_line ? std::string(kLineBreak) + text : text);
    cache.changed(run, name, key);
    offer_to_queue(run, text, key, threshold);
    count_addition(run, key);
    return;
  }

  StoredLine line = stored_line_at(bucket.text(), found);
  std::string_view line_text = std::string_view(bucket.text()).substr(line.start, line.end - line.start);
  const float stored = stored_date(line_text);
  if (!replaces(run, request, stored)) {
    cache.note_found(name, key, stored);
    return;
  }

  std::string rebuilt = merged_record(request.fields, line_text);
  bucket.replace(line.start, line.after - line.start, rebuilt);
  cache.changed(run, name, key);
  offer_to_queue(run, rebuilt, key, threshold);
  count_replacement(run, key);
}

// Store record on the buckets of `cache`. The record text is built only
// where it is written: most requests of a long run change nothing.
void store_through(Run& run, const StoreRequest& request, BucketCache& cache, std::string_view name,
                   const std::string& key) {
  BucketText& bucket = cache.bucket(run, name);
  if (bucket_state(bucket.length(), run.config.size_limit) == BucketState::kOverLimit) {
    bucket.forget_keys();  // never searched again
    cache.add_notice(run, name, record_text(request.fields));
    return;
  }
  store_in_bucket(run, request, cache, name, key, bucket);
  show_progress(run, key);
}

// True when what the run noted of the key's stored record shows that the
// request changes nothing: a long run asks for the same calls again and again.
bool answered_before(Run& run, const StoreRequest& request, BucketCache& cache, const std::string& key) {
  const std::optional<BucketCache::FoundKey> found = cache.found_before(run, key);
  if (!found || bucket_state(found->bucket->length(), run.config.size_limit) != BucketState::kUsable ||
      replaces(run, request, found->stored_date))
    return false;
  show_progress(run, key);
  return true;
}

}  // namespace

void store_record(Run& run, const StoreRequest& request) {
  const std::string key = record_key(request.fields);
  if (run.buckets && answered_before(run, request, *run.buckets, key)) return;
  const std::string name = bucket_name(run.config.file_type, key);
  if (refused_bucket_name(name)) return;  // no file can have this name
  if (run.buckets) {
    store_through(run, request, *run.buckets, name, key);
    return;
  }
  BucketCache single(true);  // read now, written now
  store_through(run, request, single, name, key);
}

bool changes_nothing(Run& run, const StoreRequest& request) {
  return run.buckets && answered_before(run, request, *run.buckets, record_key(request.fields));
}

}  // namespace wp

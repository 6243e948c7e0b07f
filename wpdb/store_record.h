#pragma once

#include "frame/run.h"
#include "wpdb/bucket_cache.h"
#include "wpdb/record.h"

namespace wp {

/// One record to store. `partial` marks a header record without a route.
struct StoreRequest {
  RecordFields fields;
  bool partial = false;
};

/// Adds the record to its bucket file, replaces the stored record of the
/// same call when this one is newer, or leaves the bucket alone, in the
/// buckets held in `buckets`, which writes the change with its pending ones;
/// holds the size notice for a bucket over the limit; keeps the run's counts
/// and call lists, and offers every change to the update queue. A record too
/// long to be one (too_long_for_a_record) is not stored and leaves no trace;
/// nor is a replacement that the kept fields would make too long.
void store_record(Run& run, BucketCache& buckets, const StoreRequest& request);

/// True when what `buckets` noted shows at once that store_record(run,
/// buckets, request) would change nothing: the record of its key was found
/// before, nothing was changed for that key since, and the request does not
/// replace it. Then does what store_record does in that case (the key's
/// bucket becomes the last file name). Only the request's key, date and
/// partial mark count, so a scan may ask with a request that holds no more.
bool changes_nothing(Run& run, BucketCache& buckets, const StoreRequest& request);

}  // namespace wp

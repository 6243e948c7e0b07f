#pragma once

#include <deque>
#include <string>

#include "wpadmin/bucket_lines.h"
#include "wpadmin/host.h"

namespace wp::admin {

/// A bucket file as read: its entry of the WP directory and its bytes.
struct BucketFile {
  const WpEntry* entry = nullptr;
  std::string content;
};

/// Reads the bytes of the bucket file of `entry` into `content`, whose
/// memory is used again.
void read_bucket_content(Tool& tool, const WpEntry& entry, std::string& content);

/// Reads the bucket file of `entry` into `bucket`; gives `bucket`.
const BucketFile& read_bucket(Tool& tool, const WpEntry& entry, BucketFile& bucket);

/// Reads bucket files one after the other into the same memory: a pass
/// over the whole database holds one bucket at a time.
class BucketStream {
 public:
  /// The bucket file of `entry`, valid until the next read.
  const BucketFile& read(Tool& tool, const WpEntry& entry) { return read_bucket(tool, entry, bucket_); }

 private:
  BucketFile bucket_;
};

/// Reads every bucket file of `directory`, in the order of its entries,
/// which must outlive the result.
std::deque<BucketFile> read_buckets(Tool& tool, const WpDirectory& directory);

}  // namespace wp::admin

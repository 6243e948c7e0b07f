/*
 * Reads bucket files whole, either one into memory the caller uses again or all of a directory
 * into a list. Both ways end in read_bucket_content, which names the file in the tool before
 * opening it, so that a failure can be tied to its path.
 */
#include "wpadmin/database.h"

#include "platform/file_ops.h"

namespace wp::admin {

void read_bucket_content(Tool& tool, const WpEntry& entry, std::string& content) {
  tool.file = entry.path;
  std::unique_ptr<ReadFile> file = tool.disk.open_read(entry.path);
  read_bytes_into(*file, 0, static_cast<size_t>(file->size()), content);
}

const BucketFile& read_bucket(Tool& tool, const WpEntry& entry, BucketFile& bucket) {
  bucket.entry = &entry;
  read_bucket_content(tool, entry, bucket.content);
  return bucket;
}

std::deque<BucketFile> read_buckets(Tool& tool, const WpDirectory& directory) {
  // A deque does not move its elements when it grows at the end, so references to earlier buckets
  // and views into their content stay valid.
  std::deque<BucketFile> buckets;
  for (const WpEntry& entry : directory.entries) {
    if (entry.kind != EntryKind::kBucket) continue;
    read_bucket(tool, entry, buckets.emplace_back());
  }
  return buckets;
}

}  // namespace wp::admin

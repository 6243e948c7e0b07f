#include "wpdb/bucket_text.h"

#include <utility>

namespace wp {

// The length is read from text_, not from the moved `content`; text_ is declared first and so
// already filled.
BucketText::BucketText(std::string content) : text_(std::move(content)), length_(text_.size()) {}

BucketText BucketText::length_only(uint64_t length) {
  BucketText bucket;
  bucket.length_ = length;
  return bucket;
}

size_t BucketText::find_key(std::string_view key) {
  if (!indexed_) {
    keys_.build(text_);
    indexed_ = true;
  }
  return keys_.find(text_, key);
}

void BucketText::replace(size_t at, size_t removed, std::string_view with) {
  const size_t needed = text_.size() - removed + with.size();
  if (needed > text_.capacity()) {
    // Made anew at the size asked for: a string asked to grow by less than
    // its length, by reserve() or by replace(), doubles its memory.
    std::string grown;
    grown.reserve(needed + needed / 8 + kRoomToGrow);
    grown.append(text_, 0, at).append(with).append(text_, at + removed);
    text_.swap(grown);
  } else {
    text_.replace(at, removed, with);
  }
  length_ = text_.size();
  if (indexed_) keys_.replaced(text_, at, removed, with.size());
}

void BucketText::forget_keys() {
  keys_.clear();
  indexed_ = false;
}

}  // namespace wp

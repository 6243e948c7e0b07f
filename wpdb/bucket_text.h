#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wpdb/key_index.h"

namespace wp {

/// A bucket file's content as the run holds it, with an index of its keys
/// so that a run's many searches of one bucket cost no scan each.
class BucketText {
 public:
  /// Room added when a change outgrows the text: a few records, so that a
  /// bucket that grows by one record at a time is not copied for each. A
  /// text read for changing is best given this room from the start. A text
  /// that outgrows it gets this room again and an eighth of its length more,
  /// never the double that a string's own growth would give.
  static constexpr size_t kRoomToGrow = 1024;

  /// A bucket holding `content`.
  explicit BucketText(std::string content = {});

  /// A bucket of `length` bytes whose content is not held: one over the size
  /// limit, which no store request changes or searches.
  static BucketText length_only(uint64_t length);

  /// The length in bytes, as the bucket file would have it.
  uint64_t length() const { return length_; }
  const std::string& text() const { return text_; }

  /// The 0-based position of the first `key` + " " in the text, npos when
  /// there is none: what a search of the whole text would give.
  size_t find_key(std::string_view key);

  /// Replaces the `removed` bytes at `at` by `with`.
  void replace(size_t at, size_t removed, std::string_view with);

  /// Frees what the key index holds; it is rebuilt when next searched.
  void forget_keys();

 private:
  std::string text_;
  uint64_t length_;
  KeyIndex keys_;
  bool indexed_ = false;  // the index is built on the first search
};

}  // namespace wp

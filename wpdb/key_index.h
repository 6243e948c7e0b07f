#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wp {

/// Finds record keys in a bucket text without scanning the text: gives the
/// first place where a key followed by a space starts a line (the text's
/// start, or right after a CR or LF). A key + " " in the middle of a line is
/// part of some other record's value, never a record of its own.
///
/// Every key begins with "C~" and holds no space, so key + " " stands at q
/// exactly when a "C~" stands at q and the text from q up to the next space
/// is the key. The index holds, for each "C~" that a space follows somewhere
/// after it, the hash of that text and q.
///
/// Meant for texts below 4 GB, as bucket texts are.
class KeyIndex {
 public:
  /// Indexes `text` afresh.
  void build(std::string_view text);

  /// The 0-based position of the first `key` + " " that starts a line of
  /// `text`, the text as indexed; npos when there is none.
  size_t find(std::string_view text, std::string_view key) const;

  /// Keeps the index right after the `removed` bytes at `at` of the text were
  /// replaced by `inserted` bytes; `text` is the text after the change.
  /// Costs one pass over the entries and the bytes near the change.
  void replaced(std::string_view text, size_t at, size_t removed, size_t inserted);

  /// Forgets every entry and frees their memory.
  void clear();

 private:
  // Eight bytes an entry: a held bucket text is far below 4 GB, and a hash
  // that two keys share only costs one more comparison with the text.
  struct Entry {
    uint32_t hash;
    uint32_t at;
    bool operator<(const Entry& other) const {
      return hash != other.hash ? hash < other.hash : at < other.at;
    }
  };

  /// Gives `add` the entry of each "C~" that stands at `from` up to, not
  /// including, `to`, in order.
  template <typename Add>
  static void for_each_key(std::string_view text, size_t from, size_t to, Add add);

  std::vector<Entry> entries_;  // sorted by hash, then position
  uint32_t last_at_ = 0;        // the greatest position of an entry, 0 when none
};

}  // namespace wp

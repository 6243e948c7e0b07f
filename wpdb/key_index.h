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
/// Every key begins with "C~" and holds no space, so key + " " starts a line
/// at q exactly when q starts a line, a "C~" stands there and the text from q
/// up to the next space is the key. The index holds, for each such q that a
/// space follows somewhere after it, the hash of that text and q, in a hash
/// table: a search costs a probe or two, a build one pass over the lines.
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
  /// Costs one pass over the positions and the lines near the change; a
  /// change at the end of the text, past every entry, costs only the latter.
  void replaced(std::string_view text, size_t at, size_t removed, size_t inserted);

  /// Forgets every entry and frees their memory.
  void clear();

 private:
  // The table finds an entry by its hash; the entry's position stands in a
  // dense array of its own, so that a change in the middle of the text moves
  // the positions after it in one short pass.
  struct Slot {
    uint32_t hash;
    uint32_t entry;  // index into positions_, kFree when the slot is empty
  };
  static constexpr uint32_t kFree = UINT32_MAX;
  static constexpr uint32_t kRemoved = UINT32_MAX;  // the position of a removed entry

  /// Adds the entry of each line start from `from` through `through`;
  /// `line_end(at)` gives the first CR or LF at or after `at`.
  template <typename LineEnd>
  void add_line_starts(std::string_view text, size_t from, size_t through, LineEnd line_end);
  [[gnu::always_inline]] inline void add(uint32_t hash, uint32_t at);
  /// Makes room for `entries` entries and drops the removed ones.
  void rehash(size_t entries);
  /// The slot where the probe for `hash` starts: the scrambled hash scaled
  /// to the slot count, which need not be a power of two.
  size_t home_slot(uint32_t hash) const {
    return static_cast<size_t>((uint64_t{hash * 0x9E3779B1u} * slots_.size()) >> 32);
  }
  size_t next_slot(size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }

  std::vector<Slot> slots_;           // at most 2/3 of them taken, or none
  std::vector<uint32_t> positions_;   // by entry; kRemoved once removed
  size_t live_ = 0;                   // entries not removed
  uint32_t last_at_ = 0;              // the greatest position of an entry, 0 when none
};

}  // namespace wp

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
/// space follows somewhere after it, q and the hash of that text, in the
/// order of the text, and finds them by hash in a table: a search costs a
/// few probes, a build one pass over the lines. Kept in the order of the
/// text, the entries that a change touches stand together, and those after
/// it move alike. An index holds about 15 bytes a record.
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
  /// Costs a look at the lines near the change and a shift of the positions
  /// after it; a change that adds or drops an entry, other than at the end,
  /// also refills the table.
  void replaced(std::string_view text, size_t at, size_t removed, size_t inserted);

  /// Forgets every entry and frees their memory.
  void clear();

 private:
  static constexpr uint32_t kFree = UINT32_MAX;

  struct Entry {
    uint32_t position;
    uint32_t hash;
  };

  /// Adds, behind the last entry, the entries of the line starts from `from`
  /// through `through` that stand in `text`; `line_end(at)` gives the first
  /// CR or LF at or after `at`. The table is left to the caller.
  template <typename LineEnd>
  void add_line_starts(std::string_view text, size_t from, size_t through, LineEnd line_end);
  /// Puts entry `entry` into the table.
  void link(uint32_t entry);
  /// Fills the table anew from the entries, with room for a third more.
  void link_all();
  size_t home_slot(uint32_t hash) const { return (hash * 0x9E3779B1u) >> shift_; }

  std::vector<Entry> entries_;   // in the order of the text
  std::vector<uint32_t> slots_;  // entry numbers, kFree where empty; a power of two, at most 3/4 full
  int shift_ = 32;               // 32 less the log2 of the slot count
};

}  // namespace wp

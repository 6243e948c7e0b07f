#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace wp::admin {

/// Sorts `items` by `key(item)`, a 64-bit number, keeping the order of
/// items of equal keys: byte by byte from the lowest, passing over the
/// bytes that are the same in every key. One read of the items counts the
/// values of every byte; each pass then reads and writes every item once,
/// with no comparison to mispredict, which costs far less than a
/// comparison sort of many items. `spare` is the second buffer, at least as
/// long as `items`.
template <typename Item, typename Key>
void radix_sort(std::span<Item> items, std::span<Item> spare, Key key) {
  constexpr size_t kBytes = 8;
  size_t next[kBytes][256] = {};
  for (const Item& item : items) {
    const uint64_t value = key(item);
    for (size_t byte = 0; byte < kBytes; ++byte) ++next[byte][(value >> (8 * byte)) & 0xFF];
  }
  Item* from = items.data();
  Item* to = spare.data();
  for (size_t byte = 0; byte < kBytes; ++byte) {
    size_t start = 0;
    bool varies = true;
    for (size_t& count : next[byte]) {
      varies = varies && count != items.size();
      const size_t items_of_value = count;
      count = start;
      start += items_of_value;
    }
    if (!varies) continue;
    const unsigned shift = 8 * static_cast<unsigned>(byte);
    for (size_t i = 0; i < items.size(); ++i) to[next[byte][(key(from[i]) >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != items.data()) std::copy(from, from + items.size(), items.data());
}

}  // namespace wp::admin

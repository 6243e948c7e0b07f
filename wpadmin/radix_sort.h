#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace wp::admin {

/// Sorts `items` by `key(item)`, a 64-bit number, keeping the order of
/// items of equal keys: byte by byte from the lowest, passing over the
/// bytes that are the same in every key. Each pass reads and writes every
/// item once, with no comparison to mispredict, which costs far less than
/// a comparison sort of many items. `spare` is the second buffer, at least
/// as long as `items`.
template <typename Item, typename Key>
void radix_sort(std::span<Item> items, std::span<Item> spare, Key key) {
  uint64_t all_ones = ~uint64_t{0};
  uint64_t any_ones = 0;
  for (const Item& item : items) {
    all_ones &= key(item);
    any_ones |= key(item);
  }
  const uint64_t varying = all_ones ^ any_ones;
  Item* from = items.data();
  Item* to = spare.data();
  for (unsigned shift = 0; shift < 64; shift += 8) {
    if (((varying >> shift) & 0xFF) == 0) continue;
    size_t next[256] = {};
    for (size_t i = 0; i < items.size(); ++i) ++next[(key(from[i]) >> shift) & 0xFF];
    size_t start = 0;
    for (size_t& count : next) {
      const size_t items_of_byte = count;
      count = start;
      start += items_of_byte;
    }
    for (size_t i = 0; i < items.size(); ++i) to[next[(key(from[i]) >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != items.data()) std::copy(from, from + items.size(), items.data());
}

}  // namespace wp::admin

#include "wpdb/noted_keys.h"

#include <algorithm>

namespace wp {

namespace {

constexpr size_t kFewestSlots = 64;

// A key "C~" and a call of 1 to 7 bytes, packed: the call's bytes and, in
// the top byte, their count; nothing for any other key.
std::optional<uint64_t> packed_key(std::string_view key) {
  if (!key.starts_with("C~") || key.size() < 3 || key.size() > 9) return std::nullopt;
  const size_t count = key.size() - 2;
  uint64_t packed = uint64_t{count} << 56;
  for (size_t i = 0; i < count; ++i) packed |= uint64_t{static_cast<unsigned char>(key[2 + i])} << (8 * i);
  return packed;
}

}  // namespace

size_t NotedKeys::slot_of(uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = (key * 0x9E3779B97F4A7C15u) >> 40 & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot].key == 0 || slots_[slot].key == key) return slot;
  }
}

void NotedKeys::note(std::string_view key, HeldBucket& bucket, HostNumber stored_date) {
  // Another key's change could only move or change the line of a key that
  // runs into a line end or a space.
  const std::optional<uint64_t> packed = packed_key(key);
  if (!packed || key.find_first_of(" \r\n") != std::string_view::npos) return;
  // At most half full.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old(std::max<size_t>(kFewestSlots, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.key != 0) slots_[slot_of(slot.key)] = slot;
  }
  Slot& slot = slots_[slot_of(*packed)];
  if (slot.key == 0) {
    ++used_;
    slot.key = *packed;
  }
  slot.note = {&bucket, stored_date};
}

void NotedKeys::forget(std::string_view key) {
  const std::optional<uint64_t> packed = packed_key(key);
  if (!packed || slots_.empty()) return;
  if (Slot& slot = slots_[slot_of(*packed)]; slot.key != 0) slot.note.bucket = nullptr;
}

std::optional<NotedKeys::Note> NotedKeys::find(std::string_view key) const {
  const std::optional<uint64_t> packed = packed_key(key);
  if (!packed || slots_.empty()) return std::nullopt;
  const Slot& slot = slots_[slot_of(*packed)];
  if (slot.key == 0 || !slot.note.bucket) return std::nullopt;
  return slot.note;
}

}  // namespace wp

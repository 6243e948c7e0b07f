#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fnv_hash.h"

namespace wp::admin {

/// The first value noted for each key, in a small open-addressed table that
/// check fills for each bucket in turn. The keys are views that must
/// outlive their notes.
template <typename Value>
class FirstOfKey {
 public:
  /// Notes `value` for `key` when the key is new and gives nullptr;
  /// otherwise gives the value noted first.
  const Value* note(std::string_view key, const Value& value) {
    if ((notes_.size() + 1) * 2 > slots_.size()) grow();
    const uint32_t hash = fnv_hash(key);
    uint32_t& slot = find(key, hash);
    if (slot != kFree) return &notes_[slot].value;
    slot = static_cast<uint32_t>(notes_.size());
    notes_.push_back({key, hash, value});
    return nullptr;
  }

  /// Forgets every note, keeping the memory.
  void clear() {
    std::fill(slots_.begin(), slots_.end(), kFree);
    notes_.clear();
  }

 private:
  static constexpr uint32_t kFree = UINT32_MAX;
  struct Note {
    std::string_view key;
    uint32_t hash;
    Value value;
  };

  uint32_t& find(std::string_view key, uint32_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      uint32_t& slot = slots_[at];
      if (slot == kFree || (notes_[slot].hash == hash && notes_[slot].key == key)) return slot;
    }
  }

  void grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), kFree);
    for (size_t i = 0; i < notes_.size(); ++i) find(notes_[i].key, notes_[i].hash) = static_cast<uint32_t>(i);
  }

  std::vector<uint32_t> slots_;  // indexes into notes_, at most half of them used
  std::vector<Note> notes_;
};

}  // namespace wp::admin

#include "wpdb/key_index.h"

#include <algorithm>
#include <string>

#include "platform/fnv_hash.h"
#include "platform/line_end.h"

namespace wp {

namespace {

constexpr std::string_view kTag = "C~";
constexpr size_t kFewestSlots = 64;

bool starts_line(std::string_view text, size_t at) {
  return at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n';
}

bool key_stands_at(std::string_view text, std::string_view key, size_t at) {
  return starts_line(text, at) && text.compare(at, key.size(), key) == 0 && at + key.size() < text.size() &&
         text[at + key.size()] == ' ';
}

}  // namespace

template <typename LineEnd>
void KeyIndex::add_line_starts(std::string_view text, size_t from, size_t through, LineEnd line_end) {
  size_t at = from;
  if (!starts_line(text, at)) {
    size_t end = line_end(at);
    if (end == std::string_view::npos) return;
    at = end + 1;
  }
  for (; at <= through && at < text.size();) {
    if (text.compare(at, kTag.size(), kTag) == 0) {
      // The hash of the text up to the next space, found in the same pass.
      uint32_t hash = kFnvStart;
      size_t space = at;
      for (; space < text.size() && text[space] != ' '; ++space) hash = fnv_step(hash, text[space]);
      if (space == text.size()) return;  // no later key has a space either
      add(hash, static_cast<uint32_t>(at));
    }
    size_t end = line_end(at);
    if (end == std::string_view::npos) return;
    at = end + 1;
    // The LF of a CR LF starts a line that holds no key.
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

inline void KeyIndex::add(uint32_t hash, uint32_t at) {
  // Removed entries keep their slots until the next rehash, which leaves
  // room for as many entries again.
  if ((positions_.size() + 1) * 4 > slots_.size() * 3) rehash(2 * live_ + 1);
  size_t slot = home_slot(hash);
  while (slots_[slot].entry != kFree) slot = next_slot(slot);
  slots_[slot] = {hash, static_cast<uint32_t>(positions_.size())};
  positions_.push_back(at);
  ++live_;
  last_at_ = std::max(last_at_, at);
}

void KeyIndex::rehash(size_t entries) {
  const size_t count = std::max(kFewestSlots, entries + entries / 2);  // 2/3 full with `entries`
  std::vector<Slot> old_slots(count, Slot{0, kFree});
  old_slots.swap(slots_);
  std::vector<uint32_t> old_positions;
  old_positions.swap(positions_);
  positions_.reserve(entries);
  live_ = 0;
  last_at_ = 0;
  for (const Slot& slot : old_slots)
    if (slot.entry != kFree && old_positions[slot.entry] != kRemoved) add(slot.hash, old_positions[slot.entry]);
}

void KeyIndex::build(std::string_view text) {
  slots_.clear();
  positions_.clear();
  live_ = 0;
  last_at_ = 0;
  // About one record in 70 bytes: room for them all from the start.
  rehash(text.size() / 64);
  LineEndWalk walk(text);
  add_line_starts(text, 0, text.size(), [&](size_t at) { return walk.next(at); });
}

size_t KeyIndex::find(std::string_view text, std::string_view key) const {
  // Only keys of the record format are indexed; anything else is searched.
  if (!key.starts_with(kTag) || key.find(' ') != std::string_view::npos) {
    const std::string wanted = std::string(key) + " ";
    for (size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1))
      if (key_stands_at(text, key, at)) return at;
    return std::string_view::npos;
  }
  if (slots_.empty()) return std::string_view::npos;
  const uint32_t hash = fnv_hash(key);
  size_t first = std::string_view::npos;
  for (size_t slot = home_slot(hash); slots_[slot].entry != kFree; slot = next_slot(slot)) {
    if (slots_[slot].hash != hash) continue;
    const uint32_t at = positions_[slots_[slot].entry];
    if (at != kRemoved && at < first && key_stands_at(text, key, at)) first = at;
  }
  return first;
}

void KeyIndex::replaced(std::string_view text, size_t at, size_t removed, size_t inserted) {
  // A key that starts before the change but has no space before it runs into
  // the change, so its entry is made anew with those of the new bytes. So is
  // one right after the change, whose line start may have come or gone.
  size_t from = at;
  while (from > 0 && text[from - 1] != ' ') --from;
  const size_t old_end = at + removed;
  // A record added at the end, the usual change, leaves every entry alone.
  if (live_ > 0 && last_at_ >= from) {
    // The greatest entry moves with the others after the change, unless the
    // change took it: then it is the greatest of those before.
    const bool last_moves = last_at_ > old_end;
    uint32_t greatest_before = 0;
    for (uint32_t& position : positions_) {
      if (position > old_end) {
        // Every entry after the change moves alike; its hash stays.
        if (position != kRemoved) position = static_cast<uint32_t>(position - removed + inserted);
      } else if (position >= from) {
        position = kRemoved;
        --live_;
      } else {
        greatest_before = std::max(greatest_before, position);
      }
    }
    last_at_ = last_moves ? static_cast<uint32_t>(last_at_ - removed + inserted) : greatest_before;
  }
  add_line_starts(text, from, at + inserted, [&](size_t from) { return find_line_end(text, from); });
}

void KeyIndex::clear() {
  std::vector<Slot>().swap(slots_);
  std::vector<uint32_t>().swap(positions_);
  live_ = 0;
  last_at_ = 0;
}

}  // namespace wp

#include "wpdb/key_index.h"

#include <algorithm>
#include <bit>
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
      // Grown by an eighth, not doubled: most buckets gain a few records.
      if (entries_.size() == entries_.capacity())
        entries_.reserve(entries_.size() + entries_.size() / 8 + 16);
      entries_.push_back({static_cast<uint32_t>(at), hash});
    }
    size_t end = line_end(at);
    if (end == std::string_view::npos) return;
    at = end + 1;
    // The LF of a CR LF starts a line that holds no key.
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

void KeyIndex::link(uint32_t entry) {
  size_t slot = home_slot(entries_[entry].hash);
  while (slots_[slot] != kFree) slot = (slot + 1) & (slots_.size() - 1);
  slots_[slot] = entry;
}

void KeyIndex::link_all() {
  const size_t count = std::bit_ceil(std::max(kFewestSlots, entries_.size() + entries_.size() / 3 + 1));
  slots_.assign(count, kFree);
  shift_ = 32 - std::countr_zero(count);
  for (uint32_t entry = 0; entry < entries_.size(); ++entry) link(entry);
}

void KeyIndex::build(std::string_view text) {
  // About one record in 70 bytes: the pass has room for them all, and the
  // index then keeps only what they take and an eighth more.
  entries_.clear();
  entries_.reserve(text.size() / 48);
  LineEndWalk walk(text);
  add_line_starts(text, 0, text.size(), [&](size_t at) { return walk.next(at); });
  std::vector<Entry> kept;
  kept.reserve(entries_.size() + entries_.size() / 8 + 16);
  kept.assign(entries_.begin(), entries_.end());
  entries_.swap(kept);
  link_all();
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
  // Entries stand in the order of the text: the first line of the key is
  // the lowest entry that holds it.
  uint32_t first = kFree;
  for (size_t slot = home_slot(hash); slots_[slot] != kFree; slot = (slot + 1) & (slots_.size() - 1)) {
    const uint32_t entry = slots_[slot];
    if (entries_[entry].hash == hash && entry < first && key_stands_at(text, key, entries_[entry].position))
      first = entry;
  }
  return first == kFree ? std::string_view::npos : entries_[first].position;
}

void KeyIndex::replaced(std::string_view text, size_t at, size_t removed, size_t inserted) {
  // A key that starts before the change but has no space before it runs into
  // the change, so its entry is made anew with those of the new bytes. So is
  // one right after the change, whose line start may have come or gone.
  size_t from = at;
  while (from > 0 && text[from - 1] != ' ') --from;
  const size_t old_end = at + removed;
  auto before = [](const Entry& entry, size_t position) { return entry.position < position; };
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), from, before);
  const auto after =
      std::upper_bound(first, entries_.end(), old_end, [](size_t position, const Entry& entry) {
        return position < entry.position;
      });
  const size_t first_entry = static_cast<size_t>(first - entries_.begin());
  const size_t touched = static_cast<size_t>(after - first);
  // Every entry after the change moves alike; its hash stays.
  for (auto moved = after; moved != entries_.end(); ++moved)
    moved->position = static_cast<uint32_t>(moved->position - removed + inserted);

  // The entries of the changed lines, made behind the others, then put in
  // place of the touched ones.
  const size_t kept = entries_.size();
  add_line_starts(text, from, at + inserted, [&](size_t from) { return find_line_end(text, from); });
  const size_t made = entries_.size() - kept;
  if (touched == 0 && first_entry == kept) {
    // Added at the end, the usual change: the others stay where they are.
    if (4 * entries_.size() > 3 * slots_.size()) {
      link_all();
    } else {
      for (size_t entry = kept; entry < entries_.size(); ++entry) link(static_cast<uint32_t>(entry));
    }
    return;
  }
  // The new entries may have moved the others.
  const auto made_begin = entries_.begin() + static_cast<std::ptrdiff_t>(kept);
  const auto touched_begin = entries_.begin() + static_cast<std::ptrdiff_t>(first_entry);
  const bool same_keys =
      made == touched &&
      std::equal(made_begin, entries_.end(), touched_begin, [](const Entry& a, const Entry& b) {
        return a.hash == b.hash;
      });
  if (same_keys) {
    // A record replaced by one of the same key: its entry only moves, if at all.
    std::copy(made_begin, entries_.end(), touched_begin);
    entries_.resize(kept);
    return;
  }
  std::vector<Entry> fresh(made_begin, entries_.end());
  entries_.resize(kept);
  const auto at_first = entries_.begin() + static_cast<std::ptrdiff_t>(first_entry);
  entries_.insert(
      entries_.erase(at_first, at_first + static_cast<std::ptrdiff_t>(touched)), fresh.begin(), fresh.end());
  link_all();
}

void KeyIndex::clear() {
  std::vector<Entry>().swap(entries_);
  std::vector<uint32_t>().swap(slots_);
  shift_ = 32;
}

}  // namespace wp

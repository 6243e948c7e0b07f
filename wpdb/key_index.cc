#include "wpdb/key_index.h"

#include <algorithm>
#include <string>

namespace wp {

namespace {

constexpr std::string_view kTag = "C~";

uint32_t hash_of(std::string_view bytes) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

bool key_stands_at(std::string_view text, std::string_view key, size_t at) {
  return (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') &&
         text.compare(at, key.size(), key) == 0 && at + key.size() < text.size() &&
         text[at + key.size()] == ' ';
}

}  // namespace

template <typename Add>
void KeyIndex::for_each_key(std::string_view text, size_t from, size_t to, Add add) {
  for (size_t at = text.find(kTag, from); at < to; at = text.find(kTag, at + 1)) {
    size_t space = text.find(' ', at);
    if (space == std::string_view::npos) return;  // no later "C~" has a space either
    add(Entry{hash_of(text.substr(at, space - at)), static_cast<uint32_t>(at)});
  }
}

void KeyIndex::build(std::string_view text) {
  entries_.clear();
  last_at_ = 0;
  for_each_key(text, 0, text.size(), [&](const Entry& entry) {
    entries_.push_back(entry);
    last_at_ = entry.at;
  });
  std::sort(entries_.begin(), entries_.end());
}

size_t KeyIndex::find(std::string_view text, std::string_view key) const {
  // Only keys of the record format are indexed; anything else is searched.
  if (!key.starts_with(kTag) || key.find(' ') != std::string_view::npos) {
    const std::string wanted = std::string(key) + " ";
    for (size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1))
      if (key_stands_at(text, key, at)) return at;
    return std::string_view::npos;
  }
  const uint32_t hash = hash_of(key);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{hash, 0});
  for (; it != entries_.end() && it->hash == hash; ++it)
    if (key_stands_at(text, key, it->at)) return it->at;
  return std::string_view::npos;
}

void KeyIndex::replaced(std::string_view text, size_t at, size_t removed, size_t inserted) {
  // A key that starts before the change but has no space before it runs into
  // the change, so its entry is made anew with those of the new bytes.
  size_t from = at;
  while (from > 0 && text[from - 1] != ' ') --from;
  const size_t old_end = at + removed;
  // A record added at the end, the usual change, leaves every entry alone.
  if (!entries_.empty() && last_at_ >= from) {
    size_t kept = 0;
    last_at_ = 0;
    for (Entry entry : entries_) {
      if (entry.at >= from && entry.at < old_end) continue;
      // Every entry after the change moves alike, so the order holds.
      if (entry.at >= old_end) entry.at = static_cast<uint32_t>(entry.at - removed + inserted);
      last_at_ = std::max(last_at_, entry.at);
      entries_[kept++] = entry;
    }
    entries_.resize(kept);
  }
  for_each_key(text, from, at + inserted, [&](const Entry& entry) {
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry), entry);
    last_at_ = std::max(last_at_, entry.at);
  });
}

void KeyIndex::clear() {
  std::vector<Entry>().swap(entries_);
  last_at_ = 0;
}

}  // namespace wp

/*
 * Fills the last block to its end before opening another, so the earlier blocks stay full and
 * size() can count without a loop. Appending an empty text opens no block, which keeps empty()
 * true.
 */
#include "frame/block_text.h"

#include <algorithm>

namespace wp {

void BlockText::append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (blocks_.empty() || blocks_.back().size() == kBlockBytes) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlockBytes);
    }
    std::string& last = blocks_.back();
    const size_t taken = std::min(bytes.size(), kBlockBytes - last.size());
    last.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
  }
}

size_t BlockText::size() const {
  return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlockBytes + blocks_.back().size();
}

}  // namespace wp

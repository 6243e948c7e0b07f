#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

/// A text that only grows at its end, held in blocks of a fixed size: adding
/// to it never copies what it holds (a string that outgrows its room is
/// copied whole, its old and new memory held at once), and it holds at most
/// one block of room beyond its length. Every block but the last is full, so
/// two texts of the same bytes have the same blocks.
class BlockText {
 public:
  static constexpr size_t kBlockBytes = 1 << 16;

  void append(std::string_view bytes);

  bool empty() const { return blocks_.empty(); }
  size_t size() const;
  /// The text, block after block.
  const std::vector<std::string>& blocks() const { return blocks_; }

  bool operator==(const BlockText&) const = default;

 private:
  std::vector<std::string> blocks_;
};

}  // namespace wp

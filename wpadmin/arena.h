#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace wp::admin {

/// Memory handed out in pieces that never move, one after the other in
/// blocks that are never filled with anything first: what a piece has not
/// written yet is never touched, so an arena costs only what it holds.
class Arena {
 public:
  /// A piece of `size` bytes, valid as long as the arena.
  char* take(size_t size) {
    if (blocks_.empty() || size > blocks_.back().capacity - blocks_.back().used) {
      // A piece larger than a block gets a block of its own size.
      const size_t capacity = size > kBlockSize ? size : kBlockSize;
      blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    }
    Block& block = blocks_.back();
    char* piece = block.bytes.get() + block.used;
    block.used += size;
    return piece;
  }

  /// Calls `visit` with the bytes of each block in turn: the pieces taken
  /// from it, one after the other.
  template <typename Visit>
  void for_each_block(Visit visit) const {
    for (const Block& block : blocks_) visit(std::string_view(block.bytes.get(), block.used));
  }

 private:
  static constexpr size_t kBlockSize = size_t{1} << 16;
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t capacity;
    size_t used;
  };
  std::vector<Block> blocks_;
};

}  // namespace wp::admin

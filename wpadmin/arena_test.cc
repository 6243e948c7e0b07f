/*
 * Checks that the arena keeps pieces in the order taken when one of them is larger than a block.
 */
#include "wpadmin/arena.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wp::admin {
namespace {

TEST(Arena, APieceLargerThanABlockGetsABlockOfItsOwn) {
  Arena arena;
  const std::string small(10, 's');
  const std::string large(100000, 'L');
  for (const std::string* piece : {&small, &large, &small}) {
    std::memcpy(arena.take(piece->size()), piece->data(), piece->size());
  }
  std::vector<std::string> blocks;
  arena.for_each_block([&](std::string_view block) { blocks.emplace_back(block); });
  // After the 10 bytes the first block has 65526 left, too few for 100000, so a block of exactly
  // that size is added. It is full at once, and the last piece opens a third.
  EXPECT_EQ(blocks, (std::vector<std::string>{small, large, small}));
}

}  // namespace
}  // namespace wp::admin

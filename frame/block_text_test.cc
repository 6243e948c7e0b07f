/*
 * Checks that the blocks depend on the bytes alone, not on how they were cut into appends.
 */
#include "frame/block_text.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/queue_texts.h"

namespace wp {
namespace {

using testing::joined;

// Pieces that end inside a block, right at its end and far beyond it.
TEST(BlockText, HoldsWhatWasAppendedInFullBlocksButTheLast) {
  const size_t block = BlockText::kBlockBytes;
  // A piece of block - 1 makes the second append split: one byte fills the first block and block -
  // 2 go into the next. A piece of 3 * block + 5 spreads one append over four blocks.
  for (size_t piece : {size_t{1}, size_t{7}, block - 1, block, 3 * block + 5}) {
    BlockText text;
    std::string expected;
    for (int i = 0; i < 4; ++i) {
      // A letter for each append makes a swapped or lost piece show in the comparison.
      const std::string bytes(piece, static_cast<char>('a' + i));
      text.append(bytes);
      expected += bytes;
    }
    EXPECT_EQ(joined(text), expected) << piece;
    EXPECT_EQ(text.size(), expected.size());
    for (size_t i = 0; i + 1 < text.blocks().size(); ++i) EXPECT_EQ(text.blocks()[i].size(), block);
    EXPECT_LE(text.blocks().back().capacity(), block);
  }
}

TEST(BlockText, TextsOfTheSameBytesAreEqualHoweverAppended) {
  const std::string bytes(BlockText::kBlockBytes + 10, 'x');
  BlockText at_once, in_pieces, other;
  at_once.append(bytes);
  in_pieces.append(std::string_view(bytes).substr(0, 3));
  in_pieces.append(std::string_view(bytes).substr(3));
  // One byte shorter: the first blocks are equal and only the last ones differ.
  other.append(bytes.substr(1));
  EXPECT_TRUE(BlockText().empty());
  EXPECT_FALSE(at_once.empty());
  EXPECT_EQ(at_once, in_pieces);
  EXPECT_NE(at_once, other);
}

}  // namespace
}  // namespace wp

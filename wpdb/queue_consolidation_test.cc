#include "wpdb/queue_consolidation.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "testsupport/memory_disk.h"
#include "testsupport/queue_texts.h"

namespace wp {
namespace {

using testing::as_read;
using testing::consolidated_by_line_reader;

const std::string kHeader = "SP SOLVEN $ < N0SYSOP\r\nWpage update\r\n\r\n";

// The consolidation of `text` taken in the blocks that `cuts` (ascending
// positions) make of it.
std::string consolidated(const std::string& text, const std::vector<size_t>& cuts) {
  MemoryDisk disk;
  {
    std::unique_ptr<WriteFile> out = disk.open_write("OUT", WriteMode::kCreate);
    QueueConsolidation consolidation(*out, kHeader);
    size_t from = 0;
    for (size_t cut : cuts) {
      consolidation.take(std::string_view(text).substr(from, cut - from));
      from = cut;
    }
    consolidation.take(std::string_view(text).substr(from));
    consolidation.end_text();
    consolidation.finish();
    out->close();
  }
  return disk.get("OUT");
}

// Random texts of every kind of line, line end, NUL bytes, bytes 26 and
// unended last lines, cut into blocks anywhere: what is taken is what the
// line reader reads of the whole text, except an unended last line.
TEST(QueueConsolidation, TextsInBlocksCutAnywhereReadAsWholeTexts) {
  std::mt19937 random(16);
  for (int round = 0; round < 300; ++round) {
    const std::string text = testing::any_queue_file(random, 12);
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string expected = consolidated_by_line_reader(as_read(text), kHeader);
    ASSERT_EQ(consolidated(text, {}), expected);
    // Two blocks, cut at every place of a short text or at some of a long one.
    for (int i = 0; i < 40; ++i) {
      const size_t cut = text.size() <= 40 ? static_cast<size_t>(i) : random() % (text.size() + 1);
      if (cut > text.size()) break;
      ASSERT_EQ(consolidated(text, {cut}), expected) << "cut at " << cut;
    }
    // Blocks of a few bytes each.
    std::vector<size_t> cuts;
    for (size_t at = random() % 5 + 1; at < text.size(); at += random() % 5 + 1) cuts.push_back(at);
    ASSERT_EQ(consolidated(text, cuts), expected);
  }
}

// A text ends at its byte 26, and its last line needs a line end to count:
// the next text is read from its own start.
TEST(QueueConsolidation, EachTextEndsOnItsOwn) {
  MemoryDisk disk;
  {
    std::unique_ptr<WriteFile> out = disk.open_write("OUT", WriteMode::kCreate);
    QueueConsolidation consolidation(*out, kHeader);
    consolidation.take("C~K1ONE Q~K1BBS\r\nC~FG8ISS Q~N0BBS.#NCA.CA.U");
    consolidation.end_text();
    consolidation.take("C~K2TWO Q~K2BBS\x1a\r\nC~K3NOT Q~K3BBS\r\n");
    consolidation.end_text();
    consolidation.take("\nC~K4FOUR Q~K4BBS\r");
    consolidation.end_text();
    consolidation.finish();
    out->close();
  }
  EXPECT_EQ(disk.get("OUT"), kHeader + "C~K1ONE Q~K1BBS\r\nC~K4FOUR Q~K4BBS\r\n/EX\r\n");
}

// A file is read a MiB at a time: a CR LF across the edge of two blocks, and
// a line longer than a block.
TEST(QueueConsolidation, AFileIsReadInBlocks) {
  constexpr size_t kBlock = 1 << 20;
  const std::string filler = "C~K0FILL Q~" + std::string(900, 'F') + "\r\n";
  std::string text;
  while (text.size() + filler.size() < kBlock - 20) text += filler;
  text +=
      "C~K1EDGE Q~K1BBS O~" + std::string(kBlock - 1 - text.size() - 19, '9') + "\r\nC~K2EDGE Q~K2BBS\r\n";
  ASSERT_EQ(text[kBlock - 1], '\r');
  text += "C~K3LONG Q~" + std::string(3 * kBlock, 'L') + "\r\nC~K4LAST Q~K4BBS\r\n";
  MemoryDisk disk;
  disk.put("IN", text);
  {
    std::unique_ptr<ReadFile> in = disk.open_read("IN");
    std::unique_ptr<WriteFile> out = disk.open_write("OUT", WriteMode::kCreate);
    QueueConsolidation consolidation(*out, kHeader);
    consolidation.take_file(*in);
    consolidation.finish();
    out->close();
  }
  EXPECT_EQ(disk.get("OUT"), consolidated_by_line_reader(text, kHeader));
}

}  // namespace
}  // namespace wp

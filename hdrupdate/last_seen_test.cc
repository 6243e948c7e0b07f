/*
 * Checks the reading, creation and replacement of the file with the two carried numbers, all on a
 * disk in memory. The read cases cover commas, blank lines, bare LF ends and text that is no
 * number; the write tests compare exact bytes and then make one disk operation after another fail.
 */
#include "hdrupdate/last_seen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"

namespace wp {
namespace {

struct ReadCase {
  const char* content;
  HostNumber newest;
  HostNumber queue;
};

TEST(LastSeenTest, ReadsTwoFields) {
  const std::vector<ReadCase> cases = {
      {"", 0, 0},
      {" 12345\r\n 678\r\n", 12345, 678},
      {" 12345\r\n", 12345, 0},
      {"12345", 12345, 0},
      {"  77 \r\n  9\r\n", 77, 9},
      {"1500,250\r\n99\r\n", 1500, 250},  // a comma ends the first field
      {"1500,\r\n99\r\n", 1500, 0},
      {"x\r\ny\r\n", 0, 0},
      {"\r\n 5\r\n", 0, 5},
      {"-3\r\n1E3\r\n", -3, 1000},
      {" 4\n 5\n", 4, 5},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.content);
    MemoryDisk disk;
    disk.put("WP\\LAST.WPH", c.content);
    LastSeen got = read_last_seen(disk, "WP\\LAST.WPH");
    EXPECT_EQ(got.newest_message, c.newest);
    EXPECT_EQ(got.queue_length, c.queue);
    // Reading must leave the bytes alone, even where the content is not in the form that a write
    // gives.
    EXPECT_EQ(disk.get("WP\\LAST.WPH"), c.content);
  }
}

TEST(LastSeenTest, MissingFileIsCreatedEmpty) {
  MemoryDisk disk;
  LastSeen got = read_last_seen(disk, "LAST.WPH");
  EXPECT_EQ(got.newest_message, 0);
  EXPECT_EQ(got.queue_length, 0);
  EXPECT_TRUE(disk.exists("LAST.WPH"));
}

TEST(LastSeenTest, WritesOneNumberTextALine) {
  MemoryDisk disk;
  disk.put("LAST.WPH", " 1\r\n 2\r\nold junk\r\n");
  // The third line of the old file must be gone afterwards, as the file is replaced and not
  // overwritten in part.
  write_last_seen(disk, "LAST.WPH", {12345, 0});
  EXPECT_EQ(disk.get("LAST.WPH"), " 12345\r\n 0\r\n");
  write_last_seen(disk, "LAST.WPH", {0, 1750});
  EXPECT_EQ(disk.get("LAST.WPH"), " 0\r\n 1750\r\n");
  LastSeen back = read_last_seen(disk, "LAST.WPH");
  EXPECT_EQ(back.newest_message, 0);
  EXPECT_EQ(back.queue_length, 1750);
}

// Whichever write operation fails, the old LAST.WPH stays whole and no
// temporary file is left behind.
TEST(LastSeenTest, FailedWriteLeavesTheOldFile) {
  // The loop has no upper bound: it ends at the first operation number that the write never
  // reaches, so it covers each step however many there are.
  for (long operation = 1;; ++operation) {
    SCOPED_TRACE(operation);
    MemoryDisk memory;
    memory.put("LAST.WPH", " 900\r\n 12\r\n");
    FaultyDisk disk(memory);
    disk.fail_at(operation, err::kDiskFull);
    try {
      write_last_seen(disk, "LAST.WPH", {1234, 56});
    } catch (const RunError& e) {
      EXPECT_EQ(e.number(), err::kDiskFull);
    }
    // No fault fired, so this write ran to its end and must show the new values.
    if (!disk.fired()) {
      EXPECT_EQ(memory.get("LAST.WPH"), " 1234\r\n 56\r\n");
      break;
    }
    EXPECT_EQ(memory.get("LAST.WPH"), " 900\r\n 12\r\n");
    // A count of one file shows that the failed attempt left nothing beside LAST.WPH.
    EXPECT_EQ(memory.files().size(), 1u);
  }
}

}  // namespace
}  // namespace wp

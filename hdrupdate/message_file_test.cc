/*
 * Checks record counting, block-wise reading and the search for the newest message number, on
 * files built in memory. The helper `message_file` puts one record ahead of the messages it is
 * given, so the first message is record 2. A disk that counts its operations shows how many reads
 * a scan costs.
 */
#include "hdrupdate/message_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"
#include "testsupport/message_records.h"
#include "testsupport/read_only_disk.h"

namespace wp {
namespace {

using testing::message_file;
using testing::ReadOnlyFileDisk;
using testing::TestMessage;

// The lengths lie around multiples of 272: 543 bytes are one record and 271 left over, 544 are
// two, and 2820 are ten records and 100 bytes.
TEST(MessageFileTest, CountsWholeRecordsOnly) {
  const std::vector<std::pair<size_t, long>> cases = {
      {0, 0}, {271, 0}, {272, 1}, {543, 1}, {544, 2}, {2720, 10}, {2820, 10}};
  for (auto [length, records] : cases) {
    SCOPED_TRACE(length);
    MemoryDisk disk;
    disk.put("MSGS.DAT", std::string(length, '\x01'));
    EXPECT_EQ(MessageFile(disk, "MSGS.DAT").record_count(), records);
  }
}

TEST(MessageFileTest, MissingFileIsCreatedEmpty) {
  MemoryDisk disk;
  MessageFile file(disk, "C:\\BBS\\MSGS.DAT");
  EXPECT_EQ(file.record_count(), 0);
  EXPECT_TRUE(disk.exists("C:\\BBS\\MSGS.DAT"));
  EXPECT_EQ(disk.get("C:\\BBS\\MSGS.DAT"), "");
}

TEST(MessageFileTest, ReadOnlyFileIsRead) {
  // Opening must get by without write access to a file that exists, although a missing one is
  // created.
  ReadOnlyFileDisk disk("MSGS.DAT");
  disk.put("MSGS.DAT", message_file({{777, "N0CALL", "N0BBS", "", 0}}));
  MessageFile file(disk, "MSGS.DAT");
  ASSERT_EQ(file.record_count(), 2);
  EXPECT_EQ(file.record(2).number, 777);
}

TEST(MessageFileTest, ReadsEveryRecordBackwardsAndForwards) {
  std::vector<TestMessage> messages;
  // Number and date differ from record to record, so a block offset wrong by one shows at once.
  // The largest number, 3000, fits the 16-bit field.
  for (int n = 2; n <= 1000; ++n)
    messages.push_back({static_cast<uint16_t>(n * 3), "N" + std::to_string(n), "", "", n});
  MemoryDisk disk;
  // The seven extra bytes make no whole record, so the count stays at 1000.
  disk.put("MSGS.DAT", message_file(messages) + "partial");
  MessageFile file(disk, "MSGS.DAT");
  ASSERT_EQ(file.record_count(), 1000);
  for (long n = 1000; n >= 2; --n) {
    MessageRecord got = file.record(n);
    ASSERT_EQ(got.number, n * 3) << n;
    ASSERT_EQ(got.date_count, n) << n;
  }
  // Jumps in both directions leave the loaded block and force new ones, unlike the steady backward
  // pass above.
  for (long n : {2L, 500L, 999L, 1000L, 3L}) EXPECT_EQ(file.record(n).call, "N" + std::to_string(n));
}

TEST(MessageFileTest, RecordsOutsideTheFileFail) {
  MemoryDisk disk;
  disk.put("MSGS.DAT", message_file({{600, "N0CALL", "", "", 0}}));
  MessageFile file(disk, "MSGS.DAT");
  // One message makes two records, so 3 is the first number past the end.
  for (auto [n, error] : std::vector<std::pair<long, int>>{{0, 63}, {-1, 63}, {3, err::kInputPastEnd}}) {
    SCOPED_TRACE(n);
    try {
      file.record(n);
      ADD_FAILURE() << "no failure";
    } catch (const RunError& e) {
      EXPECT_EQ(e.number(), error);
    }
  }
}

// Reading the newest record of a long file costs a single small read; a
// whole backward pass reads in large blocks.
TEST(MessageFileTest, ReadsLittleForAShortScanAndLargeBlocksForALongOne) {
  MemoryDisk memory;
  memory.put("MSGS.DAT", std::string(65535 * kMessageRecordSize, '\0'));
  FaultyDisk disk(memory);
  MessageFile file(disk, "MSGS.DAT");
  // Taken after the constructor, so that opening the file and asking its size do not count.
  long after_open = disk.operations();
  file.record(65535);
  file.record(65534);
  // The first block holds 16 records, 65520 to 65535, so the second call needs no read.
  EXPECT_EQ(disk.operations() - after_open, 1);
  for (long n = 65533; n >= 2; --n) file.record(n);
  // Blocks of 16, 32, 64 and 128 records are followed by blocks of 240, about 277 reads in all and
  // below the limit of 327. Blocks that stayed at 16 would take 4096.
  EXPECT_LT(disk.operations() - after_open, 65535 / 200);
}

// An empty list leaves no record from 2 on and must give 0, as must a list with only low numbers.
TEST(NewestMessageNumber, TheLastRecordAbove500FromRecordTwoOn) {
  struct Case {
    std::vector<uint16_t> numbers;  // of records 2, 3, ...
    float newest;
  } cases[] = {
      {{}, 0},
      {{600, 700, 800}, 800},
      {{600, 700, 120, 500}, 700},  // 500 and below are passed over
      {{900, 650}, 650},            // the last one, not the largest
      {{100, 200}, 0},
  };
  for (const Case& c : cases) {
    std::vector<TestMessage> messages;
    for (uint16_t number : c.numbers) messages.push_back({number, "N0A", "N0B", "", 0});
    MemoryDisk disk;
    disk.put("MAIL.DAT", message_file(messages));
    MessageFile file(disk, "MAIL.DAT");
    EXPECT_EQ(newest_message_number(file), c.newest) << c.numbers.size();
  }
}

}  // namespace
}  // namespace wp

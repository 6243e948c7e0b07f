#include "hdrupdate/message_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/faulty_disk.h"
#include "platform/memory_disk.h"
#include "platform/run_error.h"
#include "testsupport/message_records.h"
#include "testsupport/read_only_disk.h"

namespace wp {
namespace {

using testing::message_file;
using testing::message_record;
using testing::ReadOnlyFileDisk;
using testing::TestMessage;

struct DecodeCase {
  const char* what;
  std::vector<std::pair<size_t, unsigned char>> bytes;  // poked into a zero record
  TestMessage expected;
};

TEST(MessageRecordTest, DecodesFieldsAsStored) {
  const std::vector<DecodeCase> cases = {
      {"all zero", {}, {0, "", "", "", 0}},
      {"number FF FF is 65535", {{0, 0xFF}, {1, 0xFF}}, {65535, "", "", "", 0}},
      {"number 00 80 is 32768, not negative", {{0, 0x00}, {1, 0x80}}, {32768, "", "", "", 0}},
      {"number is little-endian", {{0, 0x34}, {1, 0x12}}, {0x1234, "", "", "", 0}},
      {"length byte counts", {{60, 2}, {61, 'K'}, {62, '0'}, {63, 'X'}}, {0, "K0", "", "", 0}},
      {"length above the width gives the whole area",
       {{60, 200}, {61, 'A'}, {62, 'B'}, {63, 'C'}, {64, 'D'}, {65, 'E'}, {66, 'F'}, {67, 9}},
       {0, "ABCDEF", std::string(9, '\0'), "", 0}},
      {"bytes kept as they are", {{67, 3}, {68, 'n'}, {69, 0xE9}, {70, ' '}}, {0, "", "n\xE9 ", "", 0}},
      {"route area is 32 wide",
       {{78, 255}, {79, '#'}, {110, '!'}, {111, '?'}},
       {0, "", "", "#" + std::string(30, '\0') + "!", 0}},
      {"date count is signed little-endian",
       {{115, 0xFF}, {116, 0xFF}, {117, 0xFF}, {118, 0xFF}},
       {0, "", "", "", -1}},
      {"date count 208,267,200",
       {{115, 0xC0}, {116, 0xE7}, {117, 0x69}, {118, 0x0C}},
       {0, "", "", "", 208267200}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string record(kMessageRecordSize, '\0');
    for (auto [offset, value] : c.bytes) record[offset] = static_cast<char>(value);
    MessageRecord got = decode_message_record(record.data());
    EXPECT_EQ(got.number, c.expected.number);
    EXPECT_EQ(got.call, c.expected.call);
    EXPECT_EQ(got.bbs, c.expected.bbs);
    EXPECT_EQ(got.route, c.expected.route);
    EXPECT_EQ(got.date_count, c.expected.date_count);
  }
}

TEST(MessageRecordTest, ReadsWhatTheTestBuilderWrites) {
  TestMessage message{1234, "N0CALL", "N0BBS", "#NCA.CA.USA.NA", 208267200};
  std::string record = message_record(message);
  ASSERT_EQ(record.size(), kMessageRecordSize);
  MessageRecord got = decode_message_record(record.data());
  EXPECT_EQ(got.number, 1234);
  EXPECT_EQ(got.call, "N0CALL");
  EXPECT_EQ(got.bbs, "N0BBS");
  EXPECT_EQ(got.route, "#NCA.CA.USA.NA");
  EXPECT_EQ(got.date_count, 208267200);
}

TEST(MessageFileTest, CountsWholeRecordsOnly) {
  const std::vector<std::pair<size_t, long>> cases = {{0, 0},   {271, 0},   {272, 1},  {543, 1},
                                                      {544, 2}, {2720, 10}, {2820, 10}};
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
  ReadOnlyFileDisk disk("MSGS.DAT");
  disk.put("MSGS.DAT", message_file({{777, "N0CALL", "N0BBS", "", 0}}));
  MessageFile file(disk, "MSGS.DAT");
  ASSERT_EQ(file.record_count(), 2);
  EXPECT_EQ(file.record(2).number, 777);
}

TEST(MessageFileTest, ReadsEveryRecordBackwardsAndForwards) {
  std::vector<TestMessage> messages;
  for (int n = 2; n <= 1000; ++n)
    messages.push_back({static_cast<uint16_t>(n * 3), "N" + std::to_string(n), "", "", n});
  MemoryDisk disk;
  disk.put("MSGS.DAT", message_file(messages) + "partial");
  MessageFile file(disk, "MSGS.DAT");
  ASSERT_EQ(file.record_count(), 1000);
  for (long n = 1000; n >= 2; --n) {
    MessageRecord got = file.record(n);
    ASSERT_EQ(got.number, n * 3) << n;
    ASSERT_EQ(got.date_count, n) << n;
  }
  for (long n : {2L, 500L, 999L, 1000L, 3L}) EXPECT_EQ(file.record(n).call, "N" + std::to_string(n));
}

TEST(MessageFileTest, RecordsOutsideTheFileFail) {
  MemoryDisk disk;
  disk.put("MSGS.DAT", message_file({{600, "N0CALL", "", "", 0}}));
  MessageFile file(disk, "MSGS.DAT");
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
  long after_open = disk.operations();
  file.record(65535);
  file.record(65534);
  EXPECT_EQ(disk.operations() - after_open, 1);
  for (long n = 65533; n >= 2; --n) file.record(n);
  EXPECT_LT(disk.operations() - after_open, 65535 / 200);
}

TEST(NewestMessageNumber, TheLastRecordAbove500FromRecordTwoOn) {
  struct Case {
    std::vector<uint16_t> numbers;  // of records 2, 3, ...
    float newest;
  } cases[] = {
      {{}, 0},
      {{600, 700, 800}, 800},
      {{600, 700, 120, 500}, 700},  // 500 and below are passed over
      {{900, 650}, 650},             // the last one, not the largest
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

/*
 * Checks the record layout from both sides. Decoding starts from a zero record with single bytes
 * set, so each case shows which offsets matter; encoding is compared with a full record spelled
 * out by hand and then decoded again. The hand-made bytes matter, as a round trip alone would miss
 * an offset that is wrong in the same way on both sides.
 */
#include "hdrupdate/message_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/message_records.h"

namespace wp {
namespace {

using testing::TestMessage;

// Offsets count from the start of the record, and bytes that are not listed stay 0.
struct DecodeCase {
  const char* what;
  std::vector<std::pair<size_t, unsigned char>> bytes;  // poked into a zero record
  TestMessage expected;
};

// The cases aim at the edges of the areas. With a length of 255 the route runs from offset 79 to
// 110, so the "!" at 110 is its last character and the "?" at 111 must not appear. The 9 at offset
// 67 ends the call area and is at the same time the length of the next text, which is why nine
// zero bytes are expected there. The last date is 0x0C69E7C0, stored from its lowest byte up.
TEST(MessageRecord, DecodesFieldsAsStored) {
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
    // The decoded texts point into `record`, which therefore has to live until the comparisons are
    // done.
    MessageRecord got = decode_message_record(record.data());
    EXPECT_EQ(got.number, c.expected.number);
    EXPECT_EQ(got.call, c.expected.call);
    EXPECT_EQ(got.bbs, c.expected.bbs);
    EXPECT_EQ(got.route, c.expected.route);
    EXPECT_EQ(got.date_count, c.expected.date_count);
  }
}

// A zero record with `bytes` poked into it.
std::string record_with(const std::vector<std::pair<size_t, std::string>>& bytes) {
  std::string record(kMessageRecordSize, '\0');
  // Each text overwrites as many bytes as it has, so the record stays 272 bytes long and later
  // offsets hold.
  for (const auto& [offset, text] : bytes) record.replace(offset, text.size(), text);
  return record;
}

TEST(MessageRecord, EncodesTheLayoutThatItDecodes) {
  struct EncodeCase {
    const char* what;
    MessageRecord record;
    std::string bytes;
    // Kept apart from `record` because a text that is cut does not decode to what went in.
    TestMessage decoded;
  };
  // A named string, since the record in the table only holds a view of it and needs it alive
  // through the loop.
  const std::string route40(40, 'R');
  // The smallest date is built with an explicit length of 4, because a plain literal would end at
  // its first zero byte. In the last case "K0LONGER" is cut to six characters and its length byte
  // is 6, not 8; the route's length byte 0x20 is 32, the full width.
  const std::vector<EncodeCase> cases = {
      {"all empty", {}, std::string(kMessageRecordSize, '\0'), {0, "", "", "", 0}},
      {"every field",
       {0x1234, "N0CALL", "N0BBS", "#NCA.CA", 208267200},
       record_with({{0, "\x34\x12"},
                    {60, "\x06N0CALL"},
                    {67, "\x05N0BBS"},
                    {78, "\x07#NCA.CA"},
                    {115, "\xC0\xE7\x69\x0C"}}),
       {0x1234, "N0CALL", "N0BBS", "#NCA.CA", 208267200}},
      {"largest number, negative date",
       {65535, "", "", "", INT32_MIN},
       record_with({{0, "\xFF\xFF"}, {115, std::string("\x00\x00\x00\x80", 4)}}),
       {65535, "", "", "", INT32_MIN}},
      {"texts longer than their areas are cut to them",
       {7, "K0LONGER", "N0BBSLONGER", route40, 1},
       record_with({{0, "\x07"},
                    {60, "\x06K0LONG"},
                    {67, "\x0AN0BBSLONGE"},
                    {78, "\x20" + route40.substr(0, 32)},
                    {115, "\x01"}}),
       {7, "K0LONG", "N0BBSLONGE", route40.substr(0, 32), 1}},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = encode_message_record(c.record);
    // Compares all 272 bytes, so a stray byte between the fields fails too.
    EXPECT_EQ(bytes, c.bytes);
    const MessageRecord got = decode_message_record(bytes.data());
    EXPECT_EQ(got.number, c.decoded.number);
    EXPECT_EQ(got.call, c.decoded.call);
    EXPECT_EQ(got.bbs, c.decoded.bbs);
    EXPECT_EQ(got.route, c.decoded.route);
    EXPECT_EQ(got.date_count, c.decoded.date_count);
  }
}

}  // namespace
}  // namespace wp

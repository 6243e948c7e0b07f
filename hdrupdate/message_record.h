#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wp {

/// Every message record of the host message file is this long.
inline constexpr size_t kMessageRecordSize = 272;

/// A text of a message record: a length byte at `offset`, then an area of
/// `width` characters.
struct MessageTextArea {
  size_t offset;
  size_t width;
};

// Where the fields stand in a record; the integers are little-endian.
inline constexpr size_t kMessageNumberOffset = 0;  // 2 bytes, unsigned
inline constexpr MessageTextArea kMessageCallArea{60, 6};
inline constexpr MessageTextArea kMessageBbsArea{67, 10};
inline constexpr MessageTextArea kMessageRouteArea{78, 32};
inline constexpr size_t kMessageDateOffset = 115;  // 4 bytes, signed

/// The fields of one message record that the header scan uses. The texts
/// stand in the record's bytes, which must outlive them: the scan takes a
/// record apart for every message, and copies only what it stores.
struct MessageRecord {
  uint16_t number = 0;     // message number
  std::string_view call;   // header call sign, at most 6 characters
  std::string_view bbs;    // home BBS of that call, at most 10 characters
  std::string_view route;  // hierarchical route of that BBS, at most 32 characters
  int32_t date_count = 0;  // two-second steps since 1 January 1981
};

/// Takes the fields out of the `kMessageRecordSize` bytes at `bytes`:
/// little-endian integers, texts as a length byte and a fixed area (a length
/// above the area's width gives the whole area), bytes exactly as stored.
/// The texts point into `bytes`.
MessageRecord decode_message_record(const char* bytes);

/// The `kMessageRecordSize` bytes that decode to `record`: each text behind
/// its length byte, a text longer than its area cut to the area's width,
/// every other byte 0. The programs only read message files; this writes
/// them for the example host, the benchmark and the tests.
std::string encode_message_record(const MessageRecord& record);

}  // namespace wp

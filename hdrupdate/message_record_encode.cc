// Apart from message_record.cc, so that the programs, which only decode
// records, do not carry the encoder.

#include <algorithm>

#include "hdrupdate/message_record.h"

namespace wp {
namespace {

// The lowest byte goes first: 0x1234 in two bytes is stored as 34 12.
void put_little_endian(std::string& record, size_t offset, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put_text(std::string& record, MessageTextArea area, std::string_view text) {
  // The cut comes before the length byte is written, so the byte tells the stored length: eight
  // characters for an area of six are stored as 6.
  text = text.substr(0, area.width);
  record[area.offset] = static_cast<char>(text.size());
  // Replaces as many characters as it inserts, so the record keeps its length and later offsets
  // stay right.
  record.replace(area.offset + 1, text.size(), text);
}

}  // namespace

std::string encode_message_record(const MessageRecord& message) {
  std::string record(kMessageRecordSize, '\0');
  put_little_endian(record, kMessageNumberOffset, message.number, 2);
  put_text(record, kMessageCallArea, message.call);
  put_text(record, kMessageBbsArea, message.bbs);
  put_text(record, kMessageRouteArea, message.route);
  // The cast keeps the bits of a negative count: -1 becomes four bytes FF.
  put_little_endian(record, kMessageDateOffset, static_cast<uint32_t>(message.date_count), 4);
  return record;
}

}  // namespace wp

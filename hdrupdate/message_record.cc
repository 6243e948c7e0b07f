/*
 * Takes a fixed-size record apart without copying its texts: integers are put together byte by
 * byte, so the result does not depend on the machine's byte order, and texts become views into the
 * caller's bytes.
 */
#include "hdrupdate/message_record.h"

#include <algorithm>

namespace wp {
namespace {

// The cast keeps a byte such as 0xFF at 255; a signed char would widen to a negative value and set
// all the higher bits.
uint32_t byte_at(const char* bytes, size_t offset) { return static_cast<unsigned char>(bytes[offset]); }

std::string_view counted_text(const char* bytes, MessageTextArea area) {
  size_t length = std::min<size_t>(byte_at(bytes, area.offset), area.width);
  return std::string_view(bytes + area.offset + 1, length);
}

}  // namespace

MessageRecord decode_message_record(const char* bytes) {
  MessageRecord record;
  record.number = static_cast<uint16_t>(byte_at(bytes, kMessageNumberOffset) |
                                        byte_at(bytes, kMessageNumberOffset + 1) << 8);
  record.call = counted_text(bytes, kMessageCallArea);
  record.bbs = counted_text(bytes, kMessageBbsArea);
  record.route = counted_text(bytes, kMessageRouteArea);
  uint32_t date = 0;
  for (size_t i = 0; i < 4; ++i) date |= byte_at(bytes, kMessageDateOffset + i) << (8 * i);
  record.date_count = static_cast<int32_t>(date);
  return record;
}

}  // namespace wp

/*
 * Builds host message files for tests from zeroed records, so that each byte not set stays 0.
 */
#include "testsupport/message_records.h"

#include <stdexcept>

namespace wp::testing {
namespace {

constexpr size_t kRecordSize = 272;

void put_text(std::string& record, size_t offset, size_t width, const std::string& text) {
  // A longer text would run into the next area: the call has its length byte at 60 and its 6 bytes
  // from 61 to 66, just before the next length byte at 67.
  if (text.size() > width) throw std::invalid_argument("text wider than its area: " + text);
  record[offset] = static_cast<char>(text.size());
  record.replace(offset + 1, text.size(), text);
}

void put_little_endian(std::string& record, size_t offset, uint32_t value, size_t bytes) {
  // Lowest byte first: 258 in 2 bytes becomes 02 01.
  for (size_t i = 0; i < bytes; ++i) record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string message_record(const TestMessage& message) {
  std::string record(kRecordSize, '\0');
  put_little_endian(record, 0, message.number, 2);
  put_text(record, 60, 6, message.call);
  put_text(record, 67, 10, message.bbs);
  put_text(record, 78, 32, message.route);
  // The cast keeps the bit pattern, so -1 is stored as four FF bytes.
  put_little_endian(record, 115, static_cast<uint32_t>(message.date_count), 4);
  return record;
}

std::string message_file(const std::vector<TestMessage>& messages) {
  std::string file(kRecordSize, '\0');
  for (const TestMessage& message : messages) file += message_record(message);
  return file;
}

}  // namespace wp::testing

#include "hdrupdate/message_file.h"

#include <algorithm>

#include "platform/file_ops.h"
#include "platform/run_error.h"

namespace wp {
namespace {

constexpr size_t kNumberOffset = 0;
constexpr size_t kCallOffset = 60;
constexpr size_t kCallWidth = 6;
constexpr size_t kBbsOffset = 67;
constexpr size_t kBbsWidth = 10;
constexpr size_t kRouteOffset = 78;
constexpr size_t kRouteWidth = 32;
constexpr size_t kDateOffset = 115;

// A short scan (no or few new messages) reads a few kilobytes; a long one
// soon reads 64 KiB at a time.
constexpr long kFirstBlockRecords = 16;
constexpr long kLargestBlockRecords = 240;

uint32_t byte_at(const char* bytes, size_t offset) { return static_cast<unsigned char>(bytes[offset]); }

// A length byte followed by an area of `width` characters.
std::string_view counted_text(const char* bytes, size_t offset, size_t width) {
  size_t length = std::min<size_t>(byte_at(bytes, offset), width);
  return std::string_view(bytes + offset + 1, length);
}

}  // namespace

MessageRecord decode_message_record(const char* bytes) {
  MessageRecord record;
  record.number =
      static_cast<uint16_t>(byte_at(bytes, kNumberOffset) | byte_at(bytes, kNumberOffset + 1) << 8);
  record.call = counted_text(bytes, kCallOffset, kCallWidth);
  record.bbs = counted_text(bytes, kBbsOffset, kBbsWidth);
  record.route = counted_text(bytes, kRouteOffset, kRouteWidth);
  uint32_t date = 0;
  for (size_t i = 0; i < 4; ++i) date |= byte_at(bytes, kDateOffset + i) << (8 * i);
  record.date_count = static_cast<int32_t>(date);
  return record;
}

MessageFile::MessageFile(Disk& disk, std::string_view name) : next_block_records_(kFirstBlockRecords) {
  // The file itself is only ever opened for reading.
  create_if_missing(disk, name);
  file_ = disk.open_read(name);
  record_count_ = static_cast<long>(file_->size() / kMessageRecordSize);
}

MessageRecord MessageFile::record(long n) {
  if (n < 1) throw RunError(err::kBadRecordNumber);
  if (n > record_count_) throw RunError(err::kInputPastEnd);
  if (n < block_first_ || n >= block_first_ + block_records_) load_block_ending_at(n);
  return decode_message_record(block_.data() + static_cast<size_t>(n - block_first_) * kMessageRecordSize);
}

void MessageFile::load_block_ending_at(long n) {
  long first = std::max(1L, n - next_block_records_ + 1);
  long count = n - first + 1;
  next_block_records_ = std::min(next_block_records_ * 2, kLargestBlockRecords);
  size_t bytes = static_cast<size_t>(count) * kMessageRecordSize;
  block_.resize(bytes);
  block_records_ = 0;  // until the read has succeeded
  size_t got = file_->read_at(static_cast<uint64_t>(first - 1) * kMessageRecordSize, block_.data(), bytes);
  if (got < bytes) throw RunError(err::kInputPastEnd);  // the file shrank under us
  block_first_ = first;
  block_records_ = count;
}

float newest_message_number(MessageFile& messages) {
  for (long r = messages.record_count(); r >= 2; --r) {
    const float number = messages.record(r).number;
    if (number > kHighestIgnoredNumber) return number;
  }
  return 0;
}

}  // namespace wp

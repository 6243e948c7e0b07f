#include "hdrupdate/message_file.h"

#include <algorithm>

#include "platform/file_ops.h"
#include "platform/run_error.h"

namespace wp {
namespace {

// A short scan (no or few new messages) reads a few kilobytes; a long one
// soon reads 64 KiB at a time.
constexpr long kFirstBlockRecords = 16;
constexpr long kLargestBlockRecords = 240;

}  // namespace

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

HostNumber newest_message_number(MessageFile& messages) {
  for (long r = messages.record_count(); r >= 2; --r) {
    const HostNumber number = messages.record(r).number;
    if (number > kHighestIgnoredNumber) return number;
  }
  return 0;
}

}  // namespace wp

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "frame/number.h"
#include "hdrupdate/message_record.h"
#include "platform/disk.h"

namespace wp {

/// Messages numbered up to this are read and counted by the header scan but
/// otherwise ignored.
inline constexpr HostNumber kHighestIgnoredNumber = 500;

/// The host message file, open for reading only. Record n stands at byte
/// (n - 1) * 272; a trailing partial record does not count.
class MessageFile {
 public:
  /// Opens `name`, first creating it empty when it does not exist.
  MessageFile(Disk& disk, std::string_view name);

  /// The number of whole records.
  long record_count() const { return record_count_; }

  /// Record `n`, 1 <= n <= record_count(), its texts valid until the next
  /// call; throws RunError 63 below 1 and 62 beyond the last record. Records are fetched in blocks
  /// that end at the one asked for, so that reading backwards costs one read
  /// per block; the blocks grow as the reading goes on, so that a short scan
  /// reads little of a long file.
  MessageRecord record(long n);

 private:
  void load_block_ending_at(long n);

  std::unique_ptr<ReadFile> file_;
  long record_count_ = 0;
  std::vector<char> block_;
  long block_first_ = 0;  // record number of the first record in block_
  long block_records_ = 0;
  long next_block_records_;
};

/// The newest message number that a header scan of `messages` meets: the
/// number of the last record, from record 2 on, numbered above
/// kHighestIgnoredNumber; 0 when there is none.
HostNumber newest_message_number(MessageFile& messages);

}  // namespace wp

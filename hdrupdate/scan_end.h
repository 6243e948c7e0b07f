#pragma once

#include "frame/number.h"

namespace wp {

/// What the scan back from the newest message does with a message.
enum class ScanStep {
  kPass,     // read and counted, otherwise ignored
  kExamine,  // shown, and its header stored
  kEnd,      // ends the scan, not examined
};

/// Where mirtas's scan back from the newest message ends. Messages numbered
/// 500 or less are passed; the first number above that is the newest. The
/// scan ends at the first number at or below the start number, unless the
/// start number came from LAST.WPH and the newest number is below it: the
/// host's 16-bit numbers have then wrapped past 65535, or the file was
/// renumbered, and the messages since the wrap carry low numbers. The scan
/// then ends only at the message numbered exactly the start number, the one
/// the last run saw newest, and examines everything after it.
class ScanEnd {
 public:
  ScanEnd() = default;
  ScanEnd(HostNumber start, bool start_from_last_seen)
      : start_(start), from_last_seen_(start_from_last_seen) {}

  /// The step for the message numbered `number`, the messages asked about
  /// from the newest record back.
  ScanStep step_at(HostNumber number);

  /// The newest message number met above the passed ones; 0 before one is.
  HostNumber newest() const { return newest_; }

 private:
  HostNumber start_ = 0;
  bool from_last_seen_ = false;
  bool wrapped_ = false;
  HostNumber newest_ = 0;
};

}  // namespace wp

#pragma once

#include <string_view>

#include "frame/run.h"

namespace wp {

// The update queue for the distribution server SOLVEN.

/// The break thresholds: 2000 characters (mirtas always; keldor after a
/// record written into an empty bucket) and 1500 (keldor after a record
/// appended to or replaced in a usable bucket).
inline constexpr float kQueueBreak = 2000;
inline constexpr float kQueueBreakUsableBucket = 1500;

/// The queue import file and its work file, in the current directory.
inline constexpr std::string_view kQueueFile = "SOLVEN.OUT";
inline constexpr std::string_view kQueueWorkFile = "SOLVEN.TMP";

/// Offers a record that was written to the queue for the distribution server.
/// Mirtas queues only under the queue switch; a key already queued in this
/// run is not queued again. A message break follows the record when
/// the queue length counter goes above `break_threshold`.
void offer_to_queue(Run& run, std::string_view record_text, std::string_view key,
                    float break_threshold = kQueueBreak);

/// Writes SOLVEN.OUT anew with the messages it holds and the queue as one
/// more message, every record line of them repacked into messages of at least
/// 2000 characters of record lines. A last line of SOLVEN.OUT without line end
/// is what an interrupted write left, not a record; a byte 26 ends what is
/// read of it. The file is written as SOLVEN.TMP and renamed over SOLVEN.OUT,
/// so that a failure leaves SOLVEN.OUT as it was. Does nothing when the queue
/// holds no record or the queue switch is not set.
void flush_update_queue(Run& run);

}  // namespace wp

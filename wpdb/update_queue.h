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

/// Appends the queue to SOLVEN.OUT and consolidates that file; does nothing
/// when the queue holds no record or the queue switch is not set.
void flush_update_queue(Run& run);

/// Repacks every record line of SOLVEN.OUT into messages of at least 2000
/// characters of record lines, through SOLVEN.TMP renamed over SOLVEN.OUT
/// (SOLVEN.OUT is never missing).
void consolidate_queue_file(Run& run);

}  // namespace wp

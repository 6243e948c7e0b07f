#pragma once

#include <string_view>

#include "frame/run.h"

namespace wp {

// The update queue for the distribution server SOLVEN.

/// The queue import file and its work file, in the current directory.
inline constexpr std::string_view kQueueFile = "SOLVEN.OUT";
inline constexpr std::string_view kQueueWorkFile = "SOLVEN.TMP";

/// Offers a record that was written to the queue for the distribution
/// server, under the queue switch; a key already queued in this run is not
/// queued again. A message break follows the record when the queue length
/// counter goes above `break_threshold` (one of the program's queue breaks).
void offer_to_queue(Run& run, std::string_view record_text, std::string_view key, HostNumber break_threshold);

/// Appends the queue to SOLVEN.OUT and consolidates that file; does nothing
/// when the queue holds no record or the queue switch is not set.
void flush_update_queue(Run& run);

/// Repacks every record line of SOLVEN.OUT into messages of at least 2000
/// characters of record lines, through SOLVEN.TMP renamed over SOLVEN.OUT
/// (SOLVEN.OUT is never missing).
void consolidate_queue_file(Run& run);

}  // namespace wp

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

/// Writes SOLVEN.OUT anew with the messages it holds and the queue as one
/// more message, every record line of them repacked into messages of at least
/// 2000 characters of record lines. A last line of SOLVEN.OUT without line end
/// is what an interrupted write left, not a record; a byte 26 ends what is
/// read of it. The file is written as SOLVEN.TMP and renamed over SOLVEN.OUT,
/// so that a failure leaves SOLVEN.OUT as it was. Does nothing when the queue
/// holds no record or the queue switch is not set.
void flush_update_queue(Run& run);

}  // namespace wp

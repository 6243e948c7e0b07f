#pragma once

#include <string_view>

#include "frame/run.h"

namespace wp {

/// Offers a record that was written to the queue for the distribution server.
void offer_to_queue(Run& run, std::string_view record_text, std::string_view key);

/// Appends the queue to SOLVEN.OUT and consolidates that file; does nothing
/// when the queue holds no record.
void flush_update_queue(Run& run);

}  // namespace wp

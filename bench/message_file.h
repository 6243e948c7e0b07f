#pragma once

#include <string>

#include "bench/host_model.h"
#include "bench/random_source.h"

namespace wp::bench {

/// Writes the host message file at `path`: `messages` records of 272 bytes,
/// record n holding message number n (record 1 is the file's unused first
/// record), newest last, with dates rising. About 5,000 senders (fewer in a
/// small file), some with a stored record, most new; the header route is
/// present for most messages and absent for the rest; a few messages come
/// from the sysop, from excluded calls or carry no call. Returns the number
/// of distinct sender calls written.
long write_message_file(Random& random, HostModel& model, const std::string& path, long messages);

}  // namespace wp::bench

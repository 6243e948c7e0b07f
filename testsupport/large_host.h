#pragma once

#include "testsupport/host_dir.h"

namespace wp::testing {

/// Writes a host of 1500 stored records in WP/ (file type L), an exclusion
/// list, a route lookup file, a KELDOR.IN of 400 update lines (replacements,
/// additions and short home BBS values) and a message file of 500 messages:
/// a run of either program on it changes many buckets.
void write_large_host(const HostDir& host);

/// Copies every file and directory of `from` into `to`.
void copy_host(const HostDir& from, const HostDir& to);

}  // namespace wp::testing

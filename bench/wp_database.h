#pragma once

#include <string>

#include "bench/host_model.h"
#include "bench/random_source.h"

namespace wp::bench {

/// What write_wp_database() wrote.
struct WpDatabaseStats {
  long buckets = 0;
  long records = 0;
  long bytes = 0;
  long over_limit = 0;  // buckets longer than the size limit
};

/// Writes all bucket files of `file_type` into `wp_dir` (which must exist):
/// 360 of type 'L', 36 of type 'S' (whose names all start with "0"). Each
/// holds records of its own calls and is filled to between half and 95
/// percent of `size_limit`, except a few that are already a little over it.
/// Every stored call is added to `model`.
WpDatabaseStats write_wp_database(Random& random, HostModel& model, const std::string& wp_dir,
                                  long size_limit, char file_type);

}  // namespace wp::bench

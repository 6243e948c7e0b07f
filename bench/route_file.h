#pragma once

#include <cstdint>
#include <string>

#include "bench/host_model.h"
#include "bench/random_source.h"

namespace wp::bench {

/// Writes the host's route lookup file at `path`, about `bytes` long: lines
/// of a BBS call, optional spaces, its route beginning with "." and often a
/// further column, some lines without any "." part, some in lower case. Every
/// listed BBS of `model` stands on one line at a random place; the other
/// lines are BBSs nobody names. Returns the number of lines.
long write_route_file(Random& random, const HostModel& model, const std::string& path, uint64_t bytes);

}  // namespace wp::bench

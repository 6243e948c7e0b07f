#pragma once

namespace wp::bench {

/// The work a benchmark case measures that is not a run of keldor or
/// mirtas; wp_bench runs each as a whole process of its own in a fresh copy
/// of a host, which is the current directory.

/// The I/O floor: reads every file at the top of the host and the whole WP
/// directory once, and writes the WP directory once (as a copy beside it).
int io_floor();

/// The route lookup alone: collects the accepted records of KELDOR.IN (at
/// most one record table of 1998) as keldor does and completes their home
/// BBSs from the host's lookup file.
int route_lookup_alone();

}  // namespace wp::bench

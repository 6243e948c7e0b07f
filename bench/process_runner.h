#pragma once

#include <string>
#include <vector>

namespace wp::bench {

/// What one whole process cost.
struct Usage {
  double wall_ms = 0;
  double user_ms = 0;    // CPU time in the program itself
  double system_ms = 0;  // CPU time in the kernel for the program
  long peak_kb = 0;      // maximum resident set size
  int exit_status = -1;  // -1 when it did not exit normally
};

/// Runs `command` (the program's path first, then its arguments) in
/// `directory` with standard input, output and error on /dev/null, waits for
/// it and returns its wall time, CPU time and peak memory.
///
/// The peak is the program's own: the kernel's maximum resident set size of
/// a child also counts what the forking parent had resident, so the child is
/// traced and its high-water mark read from /proc just before it exits. Where
/// tracing is not allowed, the kernel's figure is taken instead, which is
/// right only while the caller stays smaller than the program. Throws
/// std::runtime_error when the program cannot be started.
Usage run_measured(const std::vector<std::string>& command, const std::string& directory);

}  // namespace wp::bench

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bench/process_runner.h"

namespace wp::bench {

/// One whole-process measurement: `command` run in a fresh copy of `host`.
struct Case {
  std::string label;
  std::string host;
  std::vector<std::string> command;
  /// Run on the fresh copy before the clock starts (a first run, a changed
  /// file); may be empty.
  std::function<void(const std::string& copy)> prepare;
};

/// The state of a fresh copy when its run starts.
enum class HostState {
  kCopied,      // just copied: its files are still being written back to the disk
  kWrittenOut,  // written out to the disk first, as a host's files are
};
std::string state_name(HostState state);

/// The runs of one case in one state and whether any of them went wrong.
struct CaseResult {
  std::string label;
  std::vector<Usage> runs;
  /// Set when a run left an ERROR.LOG (stopped by the error trap) or did not
  /// exit with status 0, so that its figures are not the full job's.
  bool failed = false;
};

/// Runs every case `runs` times in each of `states`, each run on a fresh
/// copy of its host made at `scratch` (removed afterwards). The cases and the
/// states take turns, one run each, so that a change in the machine's load
/// does not skew their ratios. The results come by state, then by case.
std::vector<std::vector<CaseResult>> run_cases(const std::vector<Case>& cases, const std::string& scratch, int runs,
                                               const std::vector<HostState>& states);

/// The medians of a case's runs; the peak memory is the largest of all runs.
struct Figures {
  double wall_ms = 0;
  double user_ms = 0;
  double system_ms = 0;
  double peak_mb = 0;
};
Figures figures_of(const CaseResult& result);

}  // namespace wp::bench

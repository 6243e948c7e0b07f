#pragma once

#include <functional>
#include <set>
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
  /// Runs right beside the case after it, the two of them in turns first, so
  /// that their ratio compares runs under the same load of the machine.
  bool beside_next = false;
  /// The exit status of a run that did its whole job.
  int expected_status = 0;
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
  /// exit with its expected status, so that its figures are not the full job's.
  bool failed = false;
};

/// Runs every case `runs` times in each of `states`, each run on a fresh
/// copy of its host made at `scratch` (removed afterwards); the files at the
/// top named in `read_only`, which no run writes, are linked, not copied. The
/// cases and the states take turns, one run each, so that a change in the
/// machine's load does not skew their ratios; each round runs them in an
/// order of its own, so that no case always follows the same one (whose
/// writes the disk may still be busy with). The results come by state, then
/// by case, the runs of each in the order of the rounds.
std::vector<std::vector<CaseResult>> run_cases(const std::vector<Case>& cases, const std::string& scratch,
                                               int runs, const std::vector<HostState>& states,
                                               const std::set<std::string>& read_only);

/// The medians of a case's runs; the peak memory is the largest of all runs.
struct Figures {
  double wall_ms = 0;
  double user_ms = 0;
  double system_ms = 0;
  double peak_mb = 0;
};
Figures figures_of(const CaseResult& result);

/// The ratios of the wall times of `a` and `b`, round by round: their
/// median, and their lower and upper quartiles, between which the middle
/// half of them lies.
struct Ratio {
  double median = 0;
  double lower_quartile = 0;
  double upper_quartile = 0;
};
Ratio paired_ratio(const CaseResult& a, const CaseResult& b);

}  // namespace wp::bench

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
  /// The exit status of a run that did its whole job.
  int expected_status = 0;
};

/// The runs of one case and whether any of them went wrong.
struct CaseResult {
  std::string label;
  std::vector<Usage> runs;
  /// Set when a run left an ERROR.LOG (stopped by the error trap) or did not
  /// exit with its expected status, so that its figures are not the full job's.
  bool failed = false;
};

/// Runs every case `runs` times, each run on a fresh copy of its host made at
/// `scratch` (removed afterwards); with `settle`, the copy is written out to
/// the disk before the clock starts. The cases take turns, one run each, so
/// that a change in the machine's load between cases does not skew their
/// ratios.
std::vector<CaseResult> run_cases(const std::vector<Case>& cases, const std::string& scratch, int runs,
                                  bool settle);

/// The medians of a case's runs; the peak memory is the largest of all runs.
struct Figures {
  double wall_ms = 0;
  double cpu_ms = 0;
  double peak_mb = 0;
};
Figures figures_of(const CaseResult& result);

}  // namespace wp::bench

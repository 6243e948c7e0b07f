#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/bench_cases.h"

namespace wp::bench {

/// One line of a figures table.
struct Row {
  std::string label;
  Figures figures;
  bool show_peak = true;  // false for rows computed as differences
  /// The copy floor's wall time (read every file, copy the WP directory), to
  /// print the case's ratio to, and the case's ratio to its true floor, when
  /// it has them.
  std::optional<double> copy_floor_ms;
  std::optional<double> true_floor_ratio;
  bool failed = false;
};

/// A target and what was measured against it: met when `measured` is at
/// most `limit`.
struct Target {
  std::string description;
  double measured = 0;
  double limit = 0;
  std::string unit;  // "x" for ratios, "MB" for memory
};

/// Prints the table of medians titled `title`, with the ratios where a row
/// has them, to standard output.
void print_table(const std::string& title, const std::vector<Row>& rows);

/// Prints the targets with their verdicts to standard output.
void print_targets(const std::vector<Target>& targets);

}  // namespace wp::bench

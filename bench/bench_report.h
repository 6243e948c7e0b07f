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
  /// The wall times to print the case's ratio to, when it has one: the copy
  /// floor (read every file, copy the WP directory) and its true floor.
  std::optional<double> copy_floor_ms;
  std::optional<double> true_floor_ms;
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

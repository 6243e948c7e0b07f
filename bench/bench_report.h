#pragma once

#include <string>
#include <vector>

#include "bench/bench_cases.h"

namespace wp::bench {

/// One line of the figures table.
struct Row {
  std::string label;
  Figures figures;
  bool show_peak = true;   // false for rows computed as differences
  bool to_floor = false;   // print the ratios to the I/O floor
  bool failed = false;
};

/// A target and what was measured against it: met when `measured` is at
/// most `limit`.
struct Target {
  std::string description;
  double measured = 0;
  double limit = 0;
  std::string unit;  // "x" for ratios, " MB" for memory
};

/// Prints the table of medians, with ratios to `floor` where asked, and the
/// targets with their verdicts, to standard output.
void print_report(const std::vector<Row>& rows, const Figures& floor, const std::vector<Target>& targets);

}  // namespace wp::bench

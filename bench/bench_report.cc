/*
 * Prints the benchmark's results to stdout as two fixed-width tables, one of the cases' figures
 * and one of the targets. The numbers arrive already measured; only the ratio to the copy floor
 * and the verdict on a target are worked out here.
 */
#include "bench/bench_report.h"

#include <cstdio>

namespace wp::bench {
namespace {

// Both branches print 12 columns, so that a missing ratio leaves the later columns in place.
void print_ratio(const std::optional<double>& ratio) {
  if (ratio)
    std::printf(" %10.2fx", *ratio);
  else
    std::printf(" %11s", "");
}

}  // namespace

void print_table(const std::string& title, const std::vector<Row>& rows) {
  std::printf("%-50s %9s %9s %9s %8s %11s %11s\n",
              title.c_str(),
              "wall ms",
              "user ms",
              "sys ms",
              "peak MB",
              "/copy floor",
              "/true floor");
  for (const Row& row : rows) {
    std::printf("%-50s %9.1f %9.1f %9.1f ",
                row.label.c_str(),
                row.figures.wall_ms,
                row.figures.user_ms,
                row.figures.system_ms);
    if (row.show_peak)
      std::printf("%8.1f", row.figures.peak_mb);
    else
      std::printf("%8s", "-");
    // Divides the two medians shown, 120 ms over a floor of 80 ms giving 1.50x, whereas the true
    // floor's ratio comes ready-made in the row.
    print_ratio(row.copy_floor_ms ? std::optional<double>(row.figures.wall_ms / *row.copy_floor_ms)
                                  : std::nullopt);
    print_ratio(row.true_floor_ratio);
    std::printf("%s\n", row.failed ? "  (a run stopped in the error trap)" : "");
  }
  std::printf("\n");
}

void print_targets(const std::vector<Target>& targets) {
  std::printf("%-66s %11s %11s  %-6s  %s\n",
              "target (wall time, median of the ratios of runs side by side)",
              "measured",
              "limit",
              "result",
              "middle half of the rounds");
  for (const Target& target : targets) {
    // A value equal to the limit meets it. The unrounded value is compared, so 1.304 against 1.3
    // prints as 1.30 and is still MISSED.
    bool met = target.measured <= target.limit;
    std::printf("%-66s %9.2f%-2s %9.2f%-2s  %-6s",
                target.description.c_str(),
                target.measured,
                target.unit.c_str(),
                target.limit,
                target.unit.c_str(),
                met ? "met" : "MISSED");
    // Targets that are not a ratio of paired runs, such as peak memory, carry no spread.
    if (target.spread)
      std::printf(
          "  %.2f-%.2f%s", target.spread->lower_quartile, target.spread->upper_quartile, target.unit.c_str());
    std::printf("\n");
  }
}

}  // namespace wp::bench

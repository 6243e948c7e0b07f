/*
 * Formats the finished figures as two fixed-width tables and decides each verdict, without
 * measuring or changing anything.
 */
#include "bench/bench_report.h"

#include <cstdio>

namespace wp::bench {

void print_report(const std::vector<Row>& rows, const Figures& floor, const std::vector<Target>& targets) {
  std::printf("%-46s %10s %10s %9s %11s %10s\n", "case (medians)", "wall ms", "cpu ms", "peak MB", "wall/floor",
              "cpu/floor");
  for (const Row& row : rows) {
    std::printf("%-46s %10.1f %10.1f ", row.label.c_str(), row.figures.wall_ms, row.figures.cpu_ms);
    if (row.show_peak)
      std::printf("%9.1f", row.figures.peak_mb);
    else
      std::printf("%9s", "-");
    // Ratios use the floor's own medians: 120 ms against a floor of 50 ms prints as 2.40x.
    if (row.to_floor)
      std::printf(" %10.2fx %9.2fx", row.figures.wall_ms / floor.wall_ms, row.figures.cpu_ms / floor.cpu_ms);
    std::printf("%s\n", row.failed ? "  (a run stopped in the error trap)" : "");
  }
  std::printf("\n%-56s %11s %11s  %s\n", "target (wall time)", "measured", "limit", "result");
  for (const Target& target : targets) {
    // A value equal to the limit is met, which agrees with the strict comparison benchmark() uses
    // for the exit status.
    bool met = target.measured <= target.limit;
    std::printf("%-56s %9.2f%-2s %9.2f%-2s  %s\n", target.description.c_str(), target.measured, target.unit.c_str(),
                target.limit, target.unit.c_str(), met ? "met" : "MISSED");
  }
}

}  // namespace wp::bench

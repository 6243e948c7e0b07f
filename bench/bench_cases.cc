#include "bench/bench_cases.h"

#include <algorithm>
#include <filesystem>

#include "bench/file_tree.h"

namespace wp::bench {
namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

CaseResult run_case(const Case& the_case, const std::string& scratch, int runs) {
  namespace fs = std::filesystem;
  CaseResult result{the_case.label, {}, false};
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(scratch);
    copy_tree(the_case.host, scratch);
    if (the_case.prepare) the_case.prepare(scratch);
    Usage usage = run_measured(the_case.command, scratch);
    if (usage.exit_status != 0 || fs::exists(scratch + "/ERROR.LOG")) result.failed = true;
    result.runs.push_back(usage);
  }
  fs::remove_all(scratch);
  return result;
}

Figures figures_of(const CaseResult& result) {
  std::vector<double> wall, cpu;
  Figures figures;
  for (const Usage& usage : result.runs) {
    wall.push_back(usage.wall_ms);
    cpu.push_back(usage.cpu_ms);
    figures.peak_mb = std::max(figures.peak_mb, usage.peak_kb / 1024.0);
  }
  figures.wall_ms = median(wall);
  figures.cpu_ms = median(cpu);
  return figures;
}

}  // namespace wp::bench

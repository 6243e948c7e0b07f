#include "bench/bench_cases.h"

#include <fcntl.h>
#include <unistd.h>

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

// Writes the files of `directory`'s file system out to the disk, so that a
// run finds them as a host leaves them: stored, not still being written back
// from the copy while it runs.
void write_out(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

}  // namespace

std::vector<CaseResult> run_cases(const std::vector<Case>& cases, const std::string& scratch, int runs,
                                  bool settle) {
  namespace fs = std::filesystem;
  std::vector<CaseResult> results;
  for (const Case& the_case : cases) results.push_back({the_case.label, {}, false});
  for (int run = 0; run < runs; ++run) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& the_case = cases[i];
      fs::remove_all(scratch);
      copy_tree(the_case.host, scratch);
      if (the_case.prepare) the_case.prepare(scratch);
      if (settle) write_out(scratch);
      Usage usage = run_measured(the_case.command, scratch);
      if (usage.exit_status != the_case.expected_status || fs::exists(scratch + "/ERROR.LOG"))
        results[i].failed = true;
      results[i].runs.push_back(usage);
    }
  }
  fs::remove_all(scratch);
  return results;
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

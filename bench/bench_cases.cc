#include "bench/bench_cases.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "bench/file_tree.h"

namespace wp::bench {
namespace {

// The value below which the share `share` of the sorted `values` lies,
// between neighbours where it falls between two.
double quantile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const double at = share * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(at);
  if (below + 1 >= sorted.size()) return sorted.back();
  return sorted[below] + (at - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return quantile(values, 0.5);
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

// The cases in the order of one round: the groups of cases that run beside
// each other shuffled, each group forwards in even rounds and backwards in
// odd ones.
std::vector<size_t> round_order(const std::vector<Case>& cases, int round) {
  std::vector<std::vector<size_t>> groups;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i == 0 || !cases[i - 1].beside_next) groups.emplace_back();
    groups.back().push_back(i);
  }
  std::mt19937 random(static_cast<unsigned>(round));
  std::shuffle(groups.begin(), groups.end(), random);
  std::vector<size_t> order;
  for (std::vector<size_t>& group : groups) {
    if (round % 2) std::reverse(group.begin(), group.end());
    order.insert(order.end(), group.begin(), group.end());
  }
  return order;
}

}  // namespace

std::string state_name(HostState state) {
  return state == HostState::kCopied ? "as copied" : "written out first";
}

std::vector<std::vector<CaseResult>> run_cases(const std::vector<Case>& cases, const std::string& scratch,
                                               int runs, const std::vector<HostState>& states,
                                               const std::set<std::string>& read_only) {
  namespace fs = std::filesystem;
  std::vector<std::vector<CaseResult>> results(states.size());
  for (std::vector<CaseResult>& of_state : results)
    for (const Case& the_case : cases) of_state.push_back({the_case.label, {}, false});
  for (int run = 0; run < runs; ++run) {
    for (size_t state = 0; state < states.size(); ++state) {
      for (size_t i : round_order(cases, run)) {
        const Case& the_case = cases[i];
        fs::remove_all(scratch);
        copy_tree(the_case.host, scratch, read_only);
        if (the_case.prepare) the_case.prepare(scratch);
        if (states[state] == HostState::kWrittenOut) write_out(scratch);
        Usage usage = run_measured(the_case.command, scratch);
        CaseResult& result = results[state][i];
        if (usage.exit_status != the_case.expected_status || fs::exists(scratch + "/ERROR.LOG"))
          result.failed = true;
        result.runs.push_back(usage);
      }
    }
  }
  fs::remove_all(scratch);
  return results;
}

Figures figures_of(const CaseResult& result) {
  std::vector<double> wall, user, system;
  Figures figures;
  for (const Usage& usage : result.runs) {
    wall.push_back(usage.wall_ms);
    user.push_back(usage.user_ms);
    system.push_back(usage.system_ms);
    figures.peak_mb = std::max(figures.peak_mb, usage.peak_kb / 1024.0);
  }
  figures.wall_ms = median(wall);
  figures.user_ms = median(user);
  figures.system_ms = median(system);
  return figures;
}

Ratio paired_ratio(const CaseResult& a, const CaseResult& b) {
  std::vector<double> ratios;
  for (size_t run = 0; run < std::min(a.runs.size(), b.runs.size()); ++run)
    ratios.push_back(a.runs[run].wall_ms / b.runs[run].wall_ms);
  std::sort(ratios.begin(), ratios.end());
  return {quantile(ratios, 0.5), quantile(ratios, 0.25), quantile(ratios, 0.75)};
}

}  // namespace wp::bench

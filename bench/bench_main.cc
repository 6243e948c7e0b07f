// wp_bench: whole runs of keldor and mirtas on generated full-size hosts,
// against the I/O floor of the same host. See "Benchmark" in README.md.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/bench_modes.h"
#include "bench/bench_report.h"
#include "bench/host_generator.h"
#include "bench/queue_file.h"

namespace fs = std::filesystem;

namespace wp::bench {
namespace {

struct Settings {
  int runs = 5;
  uint64_t seed = 1;
  std::string work;  // empty: a temporary directory, removed at the end
  std::string keldor = KELDOR_PATH;
  std::string mirtas = MIRTAS_PATH;
  std::string wpadmin = WPADMIN_PATH;
  /// As a regression guard: the time limits are widened by this factor (the
  /// memory limit stays) and a missed target makes the exit status 1.
  double guard_factor = 0;
  /// Each fresh copy is written out to the disk before its run starts.
  bool settle = false;
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: wp_bench [--runs N] [--seed N] [--work DIR] [--keldor PATH] [--mirtas PATH]\n"
               "                [--wpadmin PATH] [--guard FACTOR] [--settle]\n"
               "Generates full-size hosts, runs keldor, mirtas and wpadmin on fresh copies of them N\n"
               "times (default 5) and prints the medians against the I/O floor (wpadmin: against\n"
               "reading the WP directory with cat) and the targets.\n"
               "With --guard, the time targets are FACTOR times wider and a miss exits 1.\n"
               "With --settle, each copy is written out to the disk before its run, as the files\n"
               "of a real host are: replacing a bucket then also frees its old disk blocks.\n");
  std::exit(2);
}

Settings parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--settle") {
      settings.settle = true;
      continue;
    }
    if (i + 1 >= argc) usage();
    std::string value = argv[++i];
    if (option == "--runs")
      settings.runs = std::max(1, std::atoi(value.c_str()));
    else if (option == "--seed")
      settings.seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (option == "--work")
      settings.work = value;
    else if (option == "--keldor")
      settings.keldor = fs::absolute(value).string();  // the programs run in the host copy
    else if (option == "--mirtas")
      settings.mirtas = fs::absolute(value).string();
    else if (option == "--wpadmin")
      settings.wpadmin = fs::absolute(value).string();
    else if (option == "--guard")
      settings.guard_factor = std::max(1.0, std::atof(value.c_str()));
    else
      usage();
  }
  return settings;
}

// The directory for the hosts and the run copies: the one asked for, kept
// afterwards, or a temporary one that goes with the object.
class WorkDir {
 public:
  explicit WorkDir(const std::string& asked) : temporary_(asked.empty()) {
    if (!temporary_) {
      fs::create_directories(asked);
      path_ = fs::absolute(asked).string();
      return;
    }
    path_ = (fs::temp_directory_path() / "wp-bench-XXXXXX").string();
    if (!::mkdtemp(path_.data())) throw std::runtime_error("cannot create a work directory");
  }
  ~WorkDir() {
    std::error_code ignored;
    if (temporary_) fs::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  bool temporary_;
  std::string path_;
};

std::string self_path() { return fs::read_symlink("/proc/self/exe").string(); }

// Generates the host `name` in the work directory and says what it holds.
std::string generate(const WorkDir& work, const std::string& name, const HostOptions& options) {
  std::string directory = work.path() + "/" + name;
  fs::remove_all(directory);
  fs::create_directories(directory);
  HostSummary summary = generate_host(options, directory);
  std::printf("host %-12s %ld buckets (%ld over the limit), %ld records, %.1f MB; %ld update lines; "
              "%ld lookup lines (%.1f MB); %ld messages from %ld calls\n",
              name.c_str(), summary.buckets, summary.buckets_over_limit, summary.records, summary.wp_bytes / 1e6,
              summary.update_lines, summary.lookup_lines, options.lookup_bytes / 1e6, options.messages,
              summary.message_calls);
  std::fflush(stdout);
  return directory;
}

Figures difference(const Figures& a, const Figures& b) { return {a.wall_ms - b.wall_ms, a.cpu_ms - b.cpu_ms, 0}; }

const std::string kFloor = "I/O floor (read inputs + WP, write WP)";
const std::string kKeldor = "keldor M";
const std::string kKeldorQueued = "keldor M, 64 MB already queued in SOLVEN.OUT";
const std::string kMirtasFirst = "mirtas M, first run";
const std::string kMirtasFull = "mirtas M, no new messages, 65,535 records";
const std::string kMirtasFew = "mirtas M, no new messages, 100 records";
const std::string kLookupNone = "lookup process, empty lookup file";
const std::string kLookupSmall = "lookup process, lookup file 0.5 MB";
const std::string kLookupMid = "lookup process, lookup file 2 MB";
const std::string kLookupLarge = "lookup process, lookup file 8 MB";
const std::string kReadWp = "cat WP/* (reading the WP directory)";
const std::string kWpadminCheck = "wpadmin check";
const std::string kWpadminList = "wpadmin list";
const std::string kWpadminExport = "wpadmin export";
const std::string kWpadminMap = "wpadmin map";

std::vector<Case> make_cases(const Settings& settings, const WorkDir& work) {
  HostOptions full;
  full.seed = settings.seed;
  HostOptions small_lookup = full, large_lookup = full, few_messages = full;
  small_lookup.lookup_bytes = 500000;
  large_lookup.lookup_bytes = 8000000;
  few_messages.messages = 100;
  std::string host = generate(work, "full", full);
  std::string host_small_lookup = generate(work, "lookup-0.5MB", small_lookup);
  std::string host_large_lookup = generate(work, "lookup-8MB", large_lookup);
  std::string host_few_messages = generate(work, "messages-100", few_messages);

  const std::vector<std::string> keldor = {settings.keldor, "M"};
  const std::vector<std::string> mirtas = {settings.mirtas, "M"};
  const std::vector<std::string> lookup = {self_path(), "--lookup"};
  auto first_mirtas_run = [mirtas](const std::string& copy) { run_measured(mirtas, copy); };
  auto empty_lookup = [](const std::string& copy) { fs::resize_file(copy + "/" + kLookupFile, 0); };
  auto queued = [](const std::string& copy) { write_queue_file(copy + "/SOLVEN.OUT", "N0SYS", 64 << 20); };
  return {
      {kFloor, host, {self_path(), "--floor"}, nullptr},
      {kKeldor, host, keldor, nullptr},
      {kKeldorQueued, host, keldor, queued},
      {kMirtasFirst, host, mirtas, nullptr},
      {kMirtasFull, host, mirtas, first_mirtas_run},
      {kMirtasFew, host_few_messages, mirtas, first_mirtas_run},
      {kLookupNone, host, lookup, empty_lookup},
      {kLookupSmall, host_small_lookup, lookup, nullptr},
      {kLookupMid, host, lookup, nullptr},
      {kLookupLarge, host_large_lookup, lookup, nullptr},
      // The output goes to /dev/null; check finds the buckets over the limit.
      {kReadWp, host, {"/bin/sh", "-c", "cat WP/*"}, nullptr},
      {kWpadminCheck, host, {settings.wpadmin, "check"}, nullptr, 1},
      {kWpadminList, host, {settings.wpadmin, "list"}, nullptr},
      {kWpadminExport, host, {settings.wpadmin, "export"}, nullptr},
      {kWpadminMap, host, {settings.wpadmin, "map"}, nullptr},
  };
}

int benchmark(const Settings& settings) {
  WorkDir work(settings.work);
  const std::vector<Case> cases = make_cases(settings, work);
  std::printf("%d runs of each case, the cases taking turns, each on a fresh copy%s; %u hardware threads\n\n",
              settings.runs, settings.settle ? " written out to the disk" : "", std::thread::hardware_concurrency());
  std::fflush(stdout);

  std::map<std::string, Figures> figures;
  std::vector<Row> rows;
  double peak_mb = 0;  // of the program runs
  const std::vector<CaseResult> results = run_cases(cases, work.path() + "/run", settings.runs, settings.settle);
  for (size_t i = 0; i < cases.size(); ++i) {
    Figures f = figures_of(results[i]);
    figures[cases[i].label] = f;
    bool is_program = cases[i].command.front() != self_path() && cases[i].label != kReadWp;
    if (is_program) peak_mb = std::max(peak_mb, f.peak_mb);
    rows.push_back({cases[i].label, f, true, is_program, results[i].failed});
  }
  Figures lookup_small = difference(figures[kLookupSmall], figures[kLookupNone]);
  Figures lookup_mid = difference(figures[kLookupMid], figures[kLookupNone]);
  Figures lookup_large = difference(figures[kLookupLarge], figures[kLookupNone]);
  rows.push_back({"route lookup alone, 0.5 MB (less empty file)", lookup_small, false, false, false});
  rows.push_back({"route lookup alone, 2 MB (less empty file)", lookup_mid, false, false, false});
  rows.push_back({"route lookup alone, 8 MB (less empty file)", lookup_large, false, false, false});

  const Figures& floor = figures[kFloor];
  std::vector<Target> targets = {
      {"keldor M / I/O floor", figures[kKeldor].wall_ms / floor.wall_ms, 3, "x"},
      {"mirtas M first run / I/O floor", figures[kMirtasFirst].wall_ms / floor.wall_ms, 3, "x"},
      {"keldor M: 64 MB queued / none queued", figures[kKeldorQueued].wall_ms / figures[kKeldor].wall_ms, 2, "x"},
      {"mirtas M no new messages: 65,535 / 100 records", figures[kMirtasFull].wall_ms / figures[kMirtasFew].wall_ms,
       1.2, "x"},
      {"route lookup alone: 8 MB / 2 MB", lookup_large.wall_ms / lookup_mid.wall_ms, 4.5, "x"},
      {"wpadmin check / cat WP/*", figures[kWpadminCheck].wall_ms / figures[kReadWp].wall_ms, 2, "x"},
      {"wpadmin list / cat WP/*", figures[kWpadminList].wall_ms / figures[kReadWp].wall_ms, 2, "x"},
      {"wpadmin export / cat WP/*", figures[kWpadminExport].wall_ms / figures[kReadWp].wall_ms, 2, "x"},
      {"wpadmin map / cat WP/*", figures[kWpadminMap].wall_ms / figures[kReadWp].wall_ms, 2, "x"},
      {"peak memory of every program run", peak_mb, 32, "MB"},
  };
  if (settings.guard_factor > 0) {
    for (Target& target : targets)
      if (target.unit == "x") target.limit *= settings.guard_factor;
  }
  std::printf("\n");
  print_report(rows, floor, targets);
  bool failed = std::any_of(rows.begin(), rows.end(), [](const Row& row) { return row.failed; });
  bool missed = std::any_of(targets.begin(), targets.end(),
                            [](const Target& target) { return target.measured > target.limit; });
  return settings.guard_factor > 0 && (failed || missed) ? 1 : 0;
}

}  // namespace
}  // namespace wp::bench

int main(int argc, char** argv) {
  try {
    // The modes in which wp_bench measures itself as a whole process.
    if (argc == 2 && std::string(argv[1]) == "--floor") return wp::bench::io_floor();
    if (argc == 2 && std::string(argv[1]) == "--lookup") return wp::bench::route_lookup_alone();
    return wp::bench::benchmark(wp::bench::parse(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wp_bench: %s\n", error.what());
    return 1;
  }
}

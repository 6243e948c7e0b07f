// wp_bench: whole runs of keldor, mirtas and wpadmin on generated hosts,
// against the I/O the same runs cannot avoid. See "Benchmark" in README.md.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/bench_hosts.h"
#include "bench/bench_modes.h"
#include "bench/bench_report.h"
#include "bench/file_tree.h"
#include "bench/queue_file.h"
#include "bench/true_floor.h"

namespace fs = std::filesystem;

namespace wp::bench {
namespace {

struct Settings {
  // With five rounds the load of a shared machine swayed a median ratio by a
  // quarter from one benchmark to the next; with nine, by a tenth.
  int runs = 9;
  uint64_t seed = 1;
  std::string work;  // empty: a temporary directory, removed at the end
  std::string keldor = KELDOR_PATH;
  std::string mirtas = MIRTAS_PATH;
  std::string wpadmin = WPADMIN_PATH;
  /// As a regression guard: the time limits are widened by this factor (the
  /// memory limits stay), the hosts with many lines are smaller, and a missed
  /// target makes the exit status 1.
  double guard_factor = 0;
  /// The states the copies are run in; empty: both, or as copied for a guard.
  std::vector<HostState> states;
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: wp_bench [--runs N] [--seed N] [--work DIR] [--keldor PATH] [--mirtas PATH]\n"
               "                [--wpadmin PATH] [--guard FACTOR] [--settle | --copied]\n"
               "Generates hosts, runs keldor, mirtas and wpadmin on fresh copies of them N times\n"
               "(default 9) and prints the medians against the I/O floors (wpadmin: against reading\n"
               "the WP directory with cat) and the targets, with each copy as copied and written\n"
               "out to the disk first (--copied, --settle: only the one).\n"
               "With --guard, the time targets are FACTOR times wider, the largest hosts smaller,\n"
               "the copies only as copied, and a miss exits 1.\n");
  std::exit(2);
}

Settings parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--settle" || option == "--copied") {
      settings.states = {option == "--settle" ? HostState::kWrittenOut : HostState::kCopied};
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
  if (settings.states.empty()) {
    settings.states = {HostState::kCopied};
    if (settings.guard_factor == 0) settings.states.push_back(HostState::kWrittenOut);
  }
  return settings;
}

// Resolves to the full path of the running binary, so the cases can start it again from inside a
// host copy. benchmark() also compares against it to tell these cases from keldor and mirtas.
std::string self_path() { return fs::read_symlink("/proc/self/exe").string(); }

std::string thousands(long number) {
  std::string digits = std::to_string(number);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

// The cases of one benchmark, their hosts and what each row is compared to.
class Suite {
 public:
  explicit Suite(const WorkDir& work) : work_(work) {}

  /// Adds a case; `true_floor` names the case of its true floor, if any.
  void add(Case the_case, std::optional<std::string> true_floor = std::nullopt, bool to_copy_floor = false) {
    extras_.push_back({std::move(true_floor), to_copy_floor});
    cases_.push_back(std::move(the_case));
  }

  /// Adds the true floor of `program_case` (a program case without
  /// preparation), to run beside the case added next: one run of it on a
  /// copy of its host shows what it writes; `inputs` names what it reads at
  /// the top of the host. Returns the new case's label.
  std::string add_true_floor(const std::string& name, const Case& program_case,
                             const std::vector<std::string>& inputs, uint64_t size_limit) {
    const std::string reference = work_.path() + "/reference";
    fs::remove_all(reference);
    copy_tree(program_case.host, reference);
    Usage usage = run_measured(program_case.command, reference);
    if (usage.exit_status != 0 || fs::exists(reference + "/ERROR.LOG"))
      throw std::runtime_error("the reference run of " + program_case.label + " failed");
    const std::string plan_path = work_.path() + "/" + name + ".plan";
    save_plan(plan_of_run(program_case.host, reference, run_inputs(program_case.host, inputs, size_limit)),
              plan_path);
    fs::remove_all(reference);
    std::string label = "true floor of " + program_case.label;
    add({label, program_case.host, {self_path(), "--true-floor", plan_path}, nullptr, true});
    return label;
  }

  const std::vector<Case>& cases() const { return cases_; }
  const std::optional<std::string>& true_floor_of(size_t i) const { return extras_[i].true_floor; }
  bool to_copy_floor(size_t i) const { return extras_[i].to_copy_floor; }

 private:
  struct Extra {
    std::optional<std::string> true_floor;
    bool to_copy_floor;
  };
  const WorkDir& work_;
  std::vector<Case> cases_;
  std::vector<Extra> extras_;
};

const std::string kCopyFloor = "copy floor (read every file, copy WP)";
const std::string kKeldor = "keldor M";
const std::string kKeldorQueued = "keldor M, 64 MB already queued in SOLVEN.OUT";
const std::string kMirtasFirst = "mirtas M, first run";
const std::string kMirtasFull = "mirtas M, no new messages, 65,535 records";
const std::string kMirtasFew = "mirtas M, no new messages, 100 records";
const std::string kKeldorTypeS = "keldor M, file type S";
const std::string kLookupNone = "lookup process, empty lookup file";
const std::string kLookupSmall = "lookup process, lookup file 0.5 MB";
const std::string kLookupMid = "lookup process, lookup file 2 MB";
const std::string kLookupLarge = "lookup process, lookup file 8 MB";
const std::string kReadWp = "cat WP/* (reading the WP directory)";
// The wpadmin commands that read the whole database, each against kReadWp.
const std::string kWpadminCommands[] = {"check", "list", "export", "map"};
std::string wpadmin_label(const std::string& command) { return "wpadmin " + command; }

// The figures of one state by case label.
using FiguresByLabel = std::map<std::string, Figures>;

struct Labels {
  std::string keldor_floor, mirtas_floor, type_s_floor;
  std::string many_lines, many_lines_big_lookup;
};

Labels make_cases(const Settings& settings, const WorkDir& work, Suite& suite) {
  HostOptions full;
  full.seed = settings.seed;
  // Hosts that only keldor runs on need no long message file, which the
  // runs would only copy: without it, the full host is the same.
  HostOptions keldor_host = full;
  keldor_host.messages = 100;
  HostOptions small_lookup = keldor_host, large_lookup = keldor_host, type_s = keldor_host,
              many_lines = keldor_host;
  HostOptions few_messages = full;
  small_lookup.lookup_bytes = 500000;
  large_lookup.lookup_bytes = 8000000;
  few_messages.messages = 100;
  type_s.file_type = 'S';
  const bool guard = settings.guard_factor > 0;
  many_lines.update_lines = guard ? 10000 : 250000;
  HostOptions many_lines_big_lookup = many_lines;
  many_lines_big_lookup.lookup_bytes = guard ? 8000000 : 32000000;

  const std::string host = generate_host_in(work, "full", full);
  const std::string host_keldor = generate_host_in(work, "full-keldor", keldor_host);
  const std::string host_large_lookup = generate_host_in(work, "lookup-8MB", large_lookup);
  const std::string host_few_messages = generate_host_in(work, "messages-100", few_messages);
  const std::string host_type_s = generate_host_in(work, "type-S", type_s);
  const std::string host_many_lines = generate_host_in(work, "many-lines", many_lines);
  const std::string host_many_lines_big_lookup =
      generate_host_in(work, "many-lines-big-lookup", many_lines_big_lookup);

  const std::vector<std::string> keldor = {settings.keldor, "M"};
  const std::vector<std::string> mirtas = {settings.mirtas, "M"};
  const std::vector<std::string> lookup = {self_path(), "--lookup"};
  auto first_mirtas_run = [mirtas](const std::string& copy) { run_measured(mirtas, copy); };
  // The copy's lookup file is a link to the host's: replaced, not emptied.
  auto empty_lookup = [](const std::string& copy) {
    const std::string path = copy + "/" + kLookupFile;
    fs::remove(path);
    std::ofstream{path};
  };
  const std::vector<std::string> keldor_inputs = {"PARMS.BB", "KELDOR.IN", kLookupFile};
  // A first run reads every record of the message file; LAST.WPH, where
  // there is one, is read before it.
  const std::vector<std::string> mirtas_inputs = {
      "PARMS.BB", std::string(kWpDir) + "/LAST.WPH", kMessageFile};
  auto queued = [](const std::string& copy) { write_queue_file(copy + "/SOLVEN.OUT", "N0SYS", 64 << 20); };
  const uint64_t limit = static_cast<uint64_t>(full.size_limit);
  const std::string lines = thousands(many_lines.update_lines);

  Labels labels;
  labels.many_lines = "keldor M, " + lines + " lines, lookup file 2 MB";
  labels.many_lines_big_lookup = "keldor M, " + lines + " lines, lookup file " +
                                 std::to_string(many_lines_big_lookup.lookup_bytes / 1000000) + " MB";
  const Case keldor_case{kKeldor, host_keldor, keldor, nullptr};
  const Case mirtas_case{kMirtasFirst, host, mirtas, nullptr};
  const Case type_s_case{kKeldorTypeS, host_type_s, keldor, nullptr};
  const Case many_lines_case{labels.many_lines, host_many_lines, keldor, nullptr};

  suite.add({kCopyFloor, host, {self_path(), "--floor"}, nullptr});
  labels.keldor_floor = suite.add_true_floor("keldor", keldor_case, keldor_inputs, limit);
  // Its floor, the run and the run with a long queue side by side.
  suite.add({kKeldor, host_keldor, keldor, nullptr, true}, labels.keldor_floor, true);
  suite.add({kKeldorQueued, host_keldor, keldor, queued});
  labels.mirtas_floor = suite.add_true_floor("mirtas", mirtas_case, mirtas_inputs, limit);
  suite.add(mirtas_case, labels.mirtas_floor, true);
  suite.add({kMirtasFull, host, mirtas, first_mirtas_run, true});
  suite.add({kMirtasFew, host_few_messages, mirtas, first_mirtas_run});
  labels.type_s_floor = suite.add_true_floor("type-S", type_s_case, keldor_inputs, limit);
  suite.add(type_s_case, labels.type_s_floor);
  // No target asks for the true floor of many lines: the guard spares it.
  std::optional<std::string> many_lines_floor;
  if (!guard) many_lines_floor = suite.add_true_floor("many-lines", many_lines_case, keldor_inputs, limit);
  suite.add({many_lines_case.label, many_lines_case.host, keldor, nullptr, true}, many_lines_floor);
  suite.add({labels.many_lines_big_lookup, host_many_lines_big_lookup, keldor, nullptr});
  suite.add({kLookupNone, host_keldor, lookup, empty_lookup});
  // The smallest lookup file only shows how the lookup grows; the guard
  // spares its host.
  if (!guard)
    suite.add({kLookupSmall, generate_host_in(work, "lookup-0.5MB", small_lookup), lookup, nullptr});
  suite.add({kLookupMid, host_keldor, lookup, nullptr});
  suite.add({kLookupLarge, host_large_lookup, lookup, nullptr});
  // Reading the WP directory and the wpadmin commands side by side, their
  // output to /dev/null; check finds the buckets over the limit.
  suite.add({kReadWp, host, {"/bin/sh", "-c", "cat WP/*"}, nullptr, true});
  for (const std::string& command : kWpadminCommands)
    suite.add({wpadmin_label(command),
               host,
               {settings.wpadmin, command},
               nullptr,
               command != "map",
               command == "check" ? 1 : 0});
  return labels;
}

Figures difference(const Figures& a, const Figures& b) {
  return {a.wall_ms - b.wall_ms, a.user_ms - b.user_ms, a.system_ms - b.system_ms, 0};
}

// Prints the table of one state; returns the figures by label and adds the
// state's time targets to `targets`.
FiguresByLabel report_state(HostState state, const Suite& suite, const std::vector<CaseResult>& results,
                            const Labels& labels, std::vector<Target>& targets, bool& failed) {
  FiguresByLabel figures;
  std::map<std::string, const CaseResult*> result_of;
  for (size_t i = 0; i < results.size(); ++i) {
    figures[suite.cases()[i].label] = figures_of(results[i]);
    result_of[suite.cases()[i].label] = &results[i];
  }
  auto ratio = [&](const std::string& a, const std::string& b) {
    return paired_ratio(*result_of[a], *result_of[b]);
  };
  auto ratio_target =
      [&](const std::string& description, const std::string& a, const std::string& b, double limit) {
        const Ratio measured = ratio(a, b);
        targets.push_back({description, measured.median, limit, "x", measured});
      };
  std::vector<Row> rows;
  for (size_t i = 0; i < results.size(); ++i) {
    const std::string& label = suite.cases()[i].label;
    Row row{label, figures[label], true, std::nullopt, std::nullopt, results[i].failed};
    if (suite.to_copy_floor(i)) row.copy_floor_ms = figures[kCopyFloor].wall_ms;
    if (const auto& floor = suite.true_floor_of(i)) row.true_floor_ratio = ratio(label, *floor).median;
    rows.push_back(row);
    failed = failed || results[i].failed;
  }
  const Figures lookup_mid = difference(figures[kLookupMid], figures[kLookupNone]);
  const Figures lookup_large = difference(figures[kLookupLarge], figures[kLookupNone]);
  auto add_difference = [&](const std::string& label, const Figures& difference) {
    Row row;
    row.label = label;
    row.figures = difference;
    row.show_peak = false;
    rows.push_back(row);
  };
  if (figures.contains(kLookupSmall))
    add_difference("route lookup alone, 0.5 MB (less empty file)",
                   difference(figures[kLookupSmall], figures[kLookupNone]));
  add_difference("route lookup alone, 2 MB (less empty file)", lookup_mid);
  add_difference("route lookup alone, 8 MB (less empty file)", lookup_large);
  print_table("case (medians, " + state_name(state) + ")", rows);

  const std::string when = ", " + state_name(state);
  ratio_target("keldor M / its true floor" + when, kKeldor, labels.keldor_floor, 1.3);
  ratio_target("mirtas M first run / its true floor" + when, kMirtasFirst, labels.mirtas_floor, 1.3);
  ratio_target("keldor M, file type S / its true floor" + when, kKeldorTypeS, labels.type_s_floor, 2.0);
  ratio_target("keldor M, many lines: large / 2 MB lookup file" + when,
               labels.many_lines_big_lookup,
               labels.many_lines,
               1.5);
  ratio_target("keldor M: 64 MB queued / none queued" + when, kKeldorQueued, kKeldor, 2.0);
  ratio_target("mirtas M no new messages: 65,535 / 100 records" + when, kMirtasFull, kMirtasFew, 1.2);
  targets.push_back({"route lookup alone: 8 MB / 2 MB (medians less empty file)" + when,
                     lookup_large.wall_ms / lookup_mid.wall_ms,
                     4.5,
                     "x",
                     std::nullopt});
  for (const std::string& command : kWpadminCommands)
    ratio_target(wpadmin_label(command) + " / cat WP/*" + when, wpadmin_label(command), kReadWp, 2.0);
  return figures;
}

int benchmark(const Settings& settings) {
  WorkDir work(settings.work);
  Suite suite(work);
  const Labels labels = make_cases(settings, work, suite);
  std::printf("\n%d runs of each case, the cases taking turns, each on a fresh copy; %u hardware threads\n\n",
              settings.runs,
              std::thread::hardware_concurrency());
  std::fflush(stdout);

  // The programs only read the message and lookup files.
  const auto results = run_cases(
      suite.cases(), work.path() + "/run", settings.runs, settings.states, {kMessageFile, kLookupFile});
  std::vector<Target> targets;
  bool failed = false;
  double full_host_peak = 0, many_lines_peak = 0;
  for (size_t state = 0; state < settings.states.size(); ++state) {
    FiguresByLabel figures =
        report_state(settings.states[state], suite, results[state], labels, targets, failed);
    for (const std::string& label : {kKeldor, kMirtasFirst, kMirtasFull})
      full_host_peak = std::max(full_host_peak, figures[label].peak_mb);
    for (const std::string& command : kWpadminCommands)
      full_host_peak = std::max(full_host_peak, figures[wpadmin_label(command)].peak_mb);
    many_lines_peak = std::max(many_lines_peak, figures[labels.many_lines].peak_mb);
  }
  if (settings.guard_factor > 0)
    for (Target& target : targets) target.limit *= settings.guard_factor;
  targets.push_back({"peak memory, keldor, mirtas and wpadmin on the full-size host",
                     full_host_peak,
                     24,
                     "MB",
                     std::nullopt});
  // The lookup file's index grows with the file: the larger one is shown,
  // not held to this.
  targets.push_back(
      {"peak memory, keldor with many lines, lookup file 2 MB", many_lines_peak, 32, "MB", std::nullopt});
  print_targets(targets);
  bool missed = std::any_of(
      targets.begin(), targets.end(), [](const Target& target) { return target.measured > target.limit; });
  return settings.guard_factor > 0 && (failed || missed) ? 1 : 0;
}

}  // namespace
}  // namespace wp::bench

int main(int argc, char** argv) {
  try {
    // The modes in which wp_bench measures itself as a whole process.
    if (argc == 2 && std::string(argv[1]) == "--floor") return wp::bench::io_floor();
    if (argc == 2 && std::string(argv[1]) == "--lookup") return wp::bench::route_lookup_alone();
    if (argc == 3 && std::string(argv[1]) == "--true-floor")
      return wp::bench::replay_floor(wp::bench::load_plan(argv[2]));
    return wp::bench::benchmark(wp::bench::parse(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wp_bench: %s\n", error.what());
    return 1;
  }
}
